/*
 * Turns a stored host failure into a raised Lua error.
 */
#include "platform/lua/HostFunction.h"

namespace lua::detail {

int RaisePending(lua_State* L, const PendingError& error) {
    if (error.argument > 0) {
        luaL_argerror(L, error.argument, error.text);
    }
    // Lua copies the text before the jump abandons the frame holding it.
    lua_pushstring(L, error.text);
    lua_error(L);
    // lua_error does not return.
    std::terminate();
}

} // namespace lua::detail
