// A handle on one Lua value held in the environment's registry: the value stays alive while the
// handle lives, independently of where else Lua keeps it. Copying makes a new reference of its
// own; releasing one handle never affects the value or other handles. A handle may outlive its
// environment: it then reads as invalid and releasing it does nothing.
#pragma once

#include "platform/lua/detail/Core.h"

#include <memory>

namespace lua {

class LuaRef {
public:
    LuaRef() noexcept = default;
    // Takes the value at the top of L's stack (popped) as a new reference.
    static LuaRef FromTop(const std::shared_ptr<detail::Core>& core, lua_State* L);

    LuaRef(const LuaRef& other);
    LuaRef& operator=(const LuaRef& other);
    LuaRef(LuaRef&& other) noexcept;
    LuaRef& operator=(LuaRef&& other) noexcept;
    ~LuaRef() { Release(); }

    // Drops the reference (nothing when there is none or the environment is gone).
    void Release() noexcept;
    // Holds a non-nil value in a live environment.
    bool IsValid() const noexcept {
        return m_core && m_core->L != nullptr && m_ref != LUA_NOREF && m_ref != LUA_REFNIL;
    }
    explicit operator bool() const noexcept { return IsValid(); }

    // Pushes the value (nil for an invalid handle in a live environment). Throws
    // engine::InvalidOperationException when the environment is gone.
    void Push(lua_State* L) const {
        lua_rawgeti(L, LUA_REGISTRYINDEX, m_ref == LUA_NOREF ? LUA_REFNIL : m_ref);
    }
    // The live state; throws engine::InvalidOperationException when disposed or never set.
    lua_State* State() const { return detail::Live(m_core); }
    const std::shared_ptr<detail::Core>& Core() const noexcept { return m_core; }

    // Whether both name the same Lua value (primitive equality, no metamethods).
    bool RawEquals(const LuaRef& other) const;

private:
    LuaRef(std::shared_ptr<detail::Core> core, int ref) noexcept
        : m_core(std::move(core)), m_ref(ref) {}

    std::shared_ptr<detail::Core> m_core;
    int m_ref = LUA_NOREF;
};

} // namespace lua
