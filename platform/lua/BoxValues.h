// Lua values that a shared host object keeps in its own box, where Lua's collector traces them. A
// Lua table that holds the object back (a message in its own table's field) then makes no cycle
// the collector cannot see: the pair goes once neither Lua nor a host handle keeps it. Host
// handles taken from Lua (Stack<std::shared_ptr<T>>::Get) keep the box, and so the values, alive.
//
// The object holds a BoxValues and is pushed once with PushWith, by the host function that makes
// it for Lua; it reaches its values again by its key in the environment's box cache, so it holds
// no reference into Lua of its own. Main thread only.
#pragma once

#include "platform/lua/LuaFunction.h"

#include <initializer_list>
#include <memory>
#include <optional>
#include <type_traits>

namespace lua {

class BoxValues {
public:
    // Pushes `object`, not yet given to Lua, in a new box whose user values are copies of the
    // values at the stack indices `values` (value n is the n-th index).
    template <class T>
    void PushWith(lua_State* L, const std::shared_ptr<T>& object,
                  std::initializer_list<int> values) {
        const detail::PushForm form = detail::PushFormOf(*object);
        detail::PushSharedWithValues(L, *form.type, form.object, object,
                                     std::span<const int>(values.begin(), values.size()));
        m_core = detail::CoreShared(L);
        m_key = form.object;
    }

    // Value n converted with Stack<T>: T{} when the object was never pushed, nil's conversion when
    // its box is gone.
    // Throws engine::InvalidOperationException once the environment is disposed.
    template <class T> T Get(int n) const {
        if (!m_core) {
            return T{};
        }
        lua_State* L = detail::Live(m_core);
        const detail::StackRestore restore{L, lua_gettop(L)};
        PushValue(L, n);
        return StackOf<T>::Get(L, -1);
    }

    // Calls value n as a callback of shape R(A...) when it is a function; nothing when it is
    // none (or the object was never pushed). Errors as LuaFunction's call.
    template <class R, class... A> std::optional<R> Call(int n, A&&... args) const {
        static_assert(!std::is_void_v<R>, "a callback that answers something");
        if (!m_core) {
            return std::nullopt;
        }
        lua_State* L = detail::Live(m_core);
        const detail::StackRestore restore{L, lua_gettop(L)};
        PushValue(L, n);
        if (lua_type(L, -1) != LUA_TFUNCTION) {
            return std::nullopt;
        }
        // The function stays below the call, whose protocol pushes a copy of it.
        return LuaFunction<R(A...)>::Invoke(
            L, [](lua_State* S) { lua_pushvalue(S, -2); }, std::forward<A>(args)...);
    }

private:
    // Pushes value n of the object's box, or nil.
    void PushValue(lua_State* L, int n) const;

    std::shared_ptr<detail::Core> m_core;
    const void* m_key = nullptr; // the object as the box cache knows it
};

} // namespace lua
