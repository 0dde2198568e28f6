/*
 * Finds the object's box in the shared cache by its key and reads one user value.
 */
#include "platform/lua/BoxValues.h"

namespace lua {

void BoxValues::PushValue(lua_State* L, int n) const {
    lua_rawgeti(L, LUA_REGISTRYINDEX, detail::SharedCache(L));
    lua_rawgetp(L, -1, m_key);
    const detail::Box* box = detail::TestBox(L, -1);
    if (box != nullptr && box->valued && box->object == m_key) {
        lua_getiuservalue(L, -1, n);
    } else {
        lua_pushnil(L);
    }
    // Stack: cache, box, value -> value
    lua_replace(L, -3);
    // The value has replaced the cache below the box; dropping the box leaves it alone.
    lua_settop(L, -2);
}

} // namespace lua
