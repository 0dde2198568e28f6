/*
 * Keeps Lua values alive through registry slots, one slot per valid handle. FromTop and copying
 * take a slot with luaL_ref, moving hands it over, and Release gives it back while the state is
 * open.
 */
#include "platform/lua/LuaRef.h"

#include <utility>

namespace lua {

LuaRef LuaRef::FromTop(const std::shared_ptr<detail::Core>& core, lua_State* L) {
    return LuaRef(core, luaL_ref(L, LUA_REGISTRYINDEX));
}

LuaRef::LuaRef(const LuaRef& other) : m_core(other.m_core) {
    if (other.IsValid()) {
        lua_State* L = m_core->L;
        other.Push(L);
        m_ref = luaL_ref(L, LUA_REGISTRYINDEX);
    }
}

LuaRef& LuaRef::operator=(const LuaRef& other) {
    if (this != &other) {
        LuaRef copy(other);
        *this = std::move(copy);
    }
    return *this;
}

LuaRef::LuaRef(LuaRef&& other) noexcept
    : m_core(std::move(other.m_core)), m_ref(std::exchange(other.m_ref, LUA_NOREF)) {}

LuaRef& LuaRef::operator=(LuaRef&& other) noexcept {
    if (this != &other) {
        Release();
        m_core = std::move(other.m_core);
        m_ref = std::exchange(other.m_ref, LUA_NOREF);
    }
    return *this;
}

void LuaRef::Release() noexcept {
    // Once Dispose has set L to null, the slot goes with the state, so only the members are reset.
    if (m_core && m_core->L != nullptr && m_ref != LUA_NOREF && m_ref != LUA_REFNIL) {
        luaL_unref(m_core->L, LUA_REGISTRYINDEX, m_ref);
    }
    m_ref = LUA_NOREF;
    m_core.reset();
}

bool LuaRef::RawEquals(const LuaRef& other) const {
    if (!IsValid() || !other.IsValid() || m_core != other.m_core) {
        return false;
    }
    // Two handles on one value hold different slot numbers, so the values themselves are compared.
    lua_State* L = m_core->L;
    Push(L);
    other.Push(L);
    const bool same = lua_rawequal(L, -1, -2) != 0;
    lua_pop(L, 2);
    return same;
}

} // namespace lua
