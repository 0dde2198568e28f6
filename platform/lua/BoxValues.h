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
        const int base = lua_gettop(L);
        PushValue(L, n);
        struct Restore {
            lua_State* L;
            int base;
            ~Restore() { lua_settop(L, base); }
        } restore{L, base};
        return StackOf<T>::Get(L, -1);
    }

private:
    // Pushes value n of the object's box, or nil.
    void PushValue(lua_State* L, int n) const;

    std::shared_ptr<detail::Core> m_core;
    const void* m_key = nullptr; // the object as the box cache knows it
};

} // namespace lua
