// A Lua function held as a host callback of a fixed shape, LuaFunction<R(Args...)>: calling it
// pushes the arguments (Stack<T>), calls the function protected and converts its first result.
// A Lua error comes out as LuaException with Lua's message and traceback. Host objects passed by
// reference are lent for the call only. Results: void drops them, bool takes Lua truthiness,
// other types convert with Stack<R> (a result of the wrong kind throws ArgumentError).
// An empty callback (default-made, or read from a field that holds no function) tests false and
// throws engine::NullReferenceException when called.
#pragma once

#include "platform/lua/HostObject.h"
#include "platform/lua/LuaTable.h"

namespace lua {

template <class R, class... Args> class LuaFunction<R(Args...)> : public LuaRef {
public:
    LuaFunction() noexcept = default;
    // The function at the top of L's stack (popped); empty when it is not a function.
    static LuaFunction FromTop(const std::shared_ptr<detail::Core>& core, lua_State* L) {
        if (lua_type(L, -1) != LUA_TFUNCTION) {
            lua_pop(L, 1);
            return {};
        }
        return LuaFunction(LuaRef::FromTop(core, L));
    }

    R operator()(Args... args) const {
        if (!IsValid()) {
            if (!Core()) {
                throw engine::NullReferenceException("The Lua function is not set.");
            }
            detail::Live(Core());
        }
        return Invoke(
            Core()->L, [this](lua_State* L) { Push(L); }, std::forward<Args>(args)...);
    }

    // Calls the function that `pushFunction(L)` pushes as a callback of this shape: for a
    // function the host reaches without a handle of its own (BoxValues). The function must be
    // one (the caller checks).
    template <class PushFunction>
    static R Invoke(lua_State* L, PushFunction pushFunction, Args... args) {
        // Objects lent to this call are taken back when it ends, however it ends.
        struct LeaseGuard {
            lua_State* L;
            std::size_t mark;
            ~LeaseGuard() {
                if constexpr (kLends) {
                    detail::EndLeases(L, mark);
                }
            }
        } guard{L, kLends ? detail::CoreOf(L)->leases.size() : 0};
        // Stack: message handler, function, arguments; the handler is found relative to the top
        // (no separate query of the stack's height on the common path).
        // Shared objects among the arguments find their boxes in the cache table, which is then
        // put below the function in place of the message handler (it is callable as one).
        constexpr bool kCache = (UsesCache<Args> || ...);
        lua_rawgeti(L, LUA_REGISTRYINDEX,
                    kCache ? detail::SharedCache(L) : detail::CoreOf(L)->messageHandler);
        pushFunction(L);
        PushArguments(L, std::index_sequence_for<Args...>{}, args...);
        constexpr int kArgs = static_cast<int>(sizeof...(Args));
        constexpr int kResults = std::is_void_v<R> ? 0 : 1;
        constexpr int kBelow = 1; // the handler below the function
        if (lua_pcall(L, kArgs, kResults, -(kArgs + 1 + kBelow)) != LUA_OK) {
            // Stack: handler, error value.
            detail::ThrowCallError(L, lua_gettop(L) - 1 - kBelow);
        }
        if constexpr (std::is_void_v<R>) {
            lua_settop(L, -1 - kBelow);
        } else if constexpr (std::is_same_v<R, bool>) {
            const bool result = lua_toboolean(L, -1) != 0;
            lua_settop(L, -2 - kBelow);
            return result;
        } else {
            struct Restore {
                lua_State* L;
                ~Restore() { lua_settop(L, -2 - kBelow); }
            } restore{L};
            return StackOf<R>::Get(L, -1);
        }
    }

private:
    template <class A> static constexpr bool Lends() {
        if constexpr (requires { StackOf<A>::kLends; }) {
            return StackOf<A>::kLends;
        } else {
            return false;
        }
    }
    static constexpr bool kLends = (Lends<Args>() || ...);

    template <class A>
    static constexpr bool UsesCache = requires(lua_State* L, const std::remove_cvref_t<A>& a) {
        StackOf<A>::PushWithCache(L, a, -1);
    };

    // Argument I finds the cache table below the function and the I arguments before it.
    template <std::size_t... I, class... A>
    static void PushArguments([[maybe_unused]] lua_State* L, std::index_sequence<I...>,
                              A&... args) {
        (PushArgument<I>(L, args), ...);
    }
    template <std::size_t I, class A> static void PushArgument(lua_State* L, A& arg) {
        if constexpr (UsesCache<A>) {
            StackOf<A>::PushWithCache(L, arg, -(static_cast<int>(I) + 2));
        } else {
            StackOf<A>::Push(L, arg);
        }
    }

    explicit LuaFunction(LuaRef ref) noexcept : LuaRef(std::move(ref)) {}
};

template <class Sig> LuaFunction<Sig> LuaTable::GetFunction(std::string_view key) const {
    lua_State* L = State();
    PushField(L, key);
    return LuaFunction<Sig>::FromTop(Core(), L);
}

// Any Lua value held as a reference (nil gives an invalid handle).
template <> struct Stack<LuaRef> {
    static void Push(lua_State* L, const LuaRef& value) { value.Push(L); }
    static LuaRef Get(lua_State* L, int index) {
        lua_pushvalue(L, index);
        return LuaRef::FromTop(detail::CoreShared(L), L);
    }
};

// Lua functions as arguments of host functions (nil gives an empty callback).
template <class Sig> struct Stack<LuaFunction<Sig>> {
    static void Push(lua_State* L, const LuaFunction<Sig>& function) { function.Push(L); }
    static LuaFunction<Sig> Get(lua_State* L, int index) {
        if (lua_isnoneornil(L, index)) {
            return {};
        }
        if (lua_type(L, index) != LUA_TFUNCTION) {
            detail::ThrowKind(L, index, "function");
        }
        lua_pushvalue(L, index);
        return LuaFunction<Sig>::FromTop(detail::CoreShared(L), L);
    }
};

} // namespace lua
