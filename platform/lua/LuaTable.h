// A handle on a Lua table (a registry reference of its own, see LuaRef). Field reads and writes
// honour the table's metamethods and run protected: an error raised there is a LuaException.
// Functions are read out as typed host callbacks with GetFunction<Sig> (LuaFunction.h).
#pragma once

#include "platform/lua/LuaRef.h"
#include "platform/lua/Stack.h"

#include <string_view>

namespace lua {

template <class Sig> class LuaFunction;

class LuaTable : public LuaRef {
public:
    LuaTable() noexcept = default;
    // The table at the top of L's stack (popped); an invalid handle (and the value popped) when
    // it is not a table.
    static LuaTable FromTop(const std::shared_ptr<detail::Core>& core, lua_State* L);

    // t[key] = value.
    template <class T> void Set(std::string_view key, const T& value) const {
        lua_State* L = State();
        Push(L);
        StackOf<T>::Push(L, const_cast<T&>(value));
        detail::ProtectedSetField(L, Core()->messageHandler, key.data(), key.size());
    }
    // t[key] = nil.
    void SetNil(std::string_view key) const;

    // t[key] converted with Stack<T>; throws ArgumentError when it is of another kind.
    template <class T> T Get(std::string_view key) const {
        lua_State* L = State();
        const detail::StackRestore restore{L, lua_gettop(L)};
        PushField(L, key);
        return StackOf<T>::Get(L, -1);
    }
    // The Lua type of t[key] (LUA_TNIL when absent).
    int TypeOf(std::string_view key) const;
    // t[key] as a table handle of its own; invalid when it is not a table.
    LuaTable GetTable(std::string_view key) const;

    // t[key] as a host callback of shape Sig; an empty callback when it is not a function.
    template <class Sig> LuaFunction<Sig> GetFunction(std::string_view key) const;

    // Pushes t[key] (protected; for the templates).
    void PushField(lua_State* L, std::string_view key) const;

private:
    explicit LuaTable(LuaRef ref) noexcept : LuaRef(std::move(ref)) {}
};

template <> struct Stack<LuaTable> {
    static void Push(lua_State* L, const LuaTable& table) { table.Push(L); }
    // nil gives an invalid handle.
    static LuaTable Get(lua_State* L, int index) {
        if (lua_isnoneornil(L, index)) {
            return {};
        }
        if (lua_type(L, index) != LUA_TTABLE) {
            detail::ThrowKind(L, index, "table");
        }
        lua_pushvalue(L, index);
        return LuaTable::FromTop(detail::CoreShared(L), L);
    }
};

} // namespace lua
