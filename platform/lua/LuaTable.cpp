/*
 * Reads and clears fields by pushing the table and leaving the access to the protected helpers;
 * TypeOf and GetTable then consume the one value PushField leaves.
 */
#include "platform/lua/LuaTable.h"

namespace lua {

LuaTable LuaTable::FromTop(const std::shared_ptr<detail::Core>& core, lua_State* L) {
    if (lua_type(L, -1) != LUA_TTABLE) {
        lua_pop(L, 1);
        return {};
    }
    return LuaTable(LuaRef::FromTop(core, L));
}

void LuaTable::PushField(lua_State* L, std::string_view key) const {
    Push(L);
    // Core() is dereferenced unchecked here, so callers go through State() first, which throws
    // when there is no live environment.
    detail::ProtectedGetField(L, Core()->messageHandler, key.data(), key.size());
}

void LuaTable::SetNil(std::string_view key) const {
    lua_State* L = State();
    Push(L);
    lua_pushnil(L);
    detail::ProtectedSetField(L, Core()->messageHandler, key.data(), key.size());
}

int LuaTable::TypeOf(std::string_view key) const {
    lua_State* L = State();
    PushField(L, key);
    const int type = lua_type(L, -1);
    lua_pop(L, 1);
    return type;
}

LuaTable LuaTable::GetTable(std::string_view key) const {
    lua_State* L = State();
    PushField(L, key);
    return FromTop(Core(), L);
}

} // namespace lua
