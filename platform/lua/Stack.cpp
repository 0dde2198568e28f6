/*
 * Reports a value of the wrong kind as an ArgumentError with its index, for example "number
 * expected, got nil".
 */
#include "platform/lua/Stack.h"

namespace lua::detail {

void ThrowKind(lua_State* L, int index, const char* expected) {
    const char* got = lua_type(L, index) == LUA_TNONE ? "no value" : luaL_typename(L, index);
    throw ArgumentError(index, std::string(expected) + " expected, got " + got);
}

} // namespace lua::detail
