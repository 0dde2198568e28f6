// Host functions callable from Lua: PushFunction(L, callable) pushes a Lua function that converts
// its arguments with Stack<T>, calls the callable and pushes its result (none for void, each
// element of a std::tuple). A C++
// exception thrown inside never crosses the Lua C boundary: the trampoline catches it, leaves
// every C++ frame and only then raises the Lua error (Lua's own "bad argument" form for an
// ArgumentError, the exception's text otherwise).
#pragma once

#include "platform/lua/Stack.h"
#include "platform/lua/detail/Core.h"

#include <cstring>
#include <exception>
#include <new>
#include <tuple>
#include <typeinfo>
#include <utility>

namespace lua {
namespace detail {

template <class> struct Signature;
template <class R, class... A> struct Signature<R (*)(A...)> {
    using Result = R;
    using Args = std::tuple<A...>;
};
template <class R, class... A> struct Signature<R(A...)> : Signature<R (*)(A...)> {};
template <class C, class R, class... A> struct Signature<R (C::*)(A...) const> {
    using Result = R;
    using Args = std::tuple<A...>;
};
template <class C, class R, class... A> struct Signature<R (C::*)(A...)> {
    using Result = R;
    using Args = std::tuple<A...>;
};
template <class C, class R, class... A>
struct Signature<R (C::*)(A...) const noexcept> : Signature<R (C::*)(A...) const> {};
template <class C, class R, class... A>
struct Signature<R (C::*)(A...) noexcept> : Signature<R (C::*)(A...)> {};
template <class R, class... A> struct Signature<R (*)(A...) noexcept> : Signature<R (*)(A...)> {};
template <class F> struct CallableSignature : Signature<decltype(&F::operator())> {};
template <class R, class... A> struct CallableSignature<R (*)(A...)> : Signature<R (*)(A...)> {};
template <class R, class... A>
struct CallableSignature<R (*)(A...) noexcept> : Signature<R (*)(A...)> {};

// Where a failed call's message waits while the C++ frames unwind; then the Lua error is raised.
struct PendingError {
    int argument = 0; // > 0: an ArgumentError of that argument
    char text[1024];
    void Set(const char* what) noexcept {
        std::strncpy(text, what, sizeof(text) - 1);
        text[sizeof(text) - 1] = '\0';
    }
};
[[noreturn]] int RaisePending(lua_State* L, const PendingError& error);

template <class T> struct IsTuple : std::false_type {};
template <class... T> struct IsTuple<std::tuple<T...>> : std::true_type {};

// Pushes a result; a tuple is several results.
template <class R> int PushResult(lua_State* L, R&& result) {
    if constexpr (IsTuple<std::remove_cvref_t<R>>::value) {
        std::apply([L](auto&&... parts) { (StackOf<decltype(parts)>::Push(L, parts), ...); },
                   result);
        return static_cast<int>(std::tuple_size_v<std::remove_cvref_t<R>>);
    } else {
        StackOf<R>::Push(L, result);
        return 1;
    }
}

template <class F, class R, class... A, std::size_t... I>
int InvokeWith(lua_State* L, F& f, std::index_sequence<I...>) {
    // Arguments are converted first (left to right), then the callable runs.
    std::tuple<decltype(StackOf<A>::Get(L, 1))...> args{
        StackOf<A>::Get(L, static_cast<int>(I) + 1)...};
    if constexpr (std::is_void_v<R>) {
        f(std::forward<decltype(std::get<I>(args))>(std::get<I>(args))...);
        return 0;
    } else {
        return PushResult<R>(L, f(std::forward<decltype(std::get<I>(args))>(std::get<I>(args))...));
    }
}

template <class F, class R, class Args> struct Invoker;
template <class F, class R, class... A> struct Invoker<F, R, std::tuple<A...>> {
    static int Call(lua_State* L, F& f) {
        return InvokeWith<F, R, A...>(L, f, std::index_sequence_for<A...>{});
    }
};

// A host callable in its userdata. Finalised, it reads as gone: a finaliser of Lua code that runs
// later in the same collection (or while the state closes) may still call its function.
template <class F> struct HeldCallable {
    F callable;
    bool alive = true;
};

template <class F> int Trampoline(lua_State* L) {
    PendingError error;
    try {
        auto& held = *static_cast<HeldCallable<F>*>(lua_touserdata(L, lua_upvalueindex(1)));
        if constexpr (!std::is_trivially_destructible_v<F>) {
            // Only a callable with a destructor has a finaliser.
            if (!held.alive) [[unlikely]] {
                error.Set("This host function was collected with the Lua state that held it.");
                return RaisePending(L, error);
            }
        }
        const HostCallScope scope(L);
        using Sig = CallableSignature<F>;
        return Invoker<F, typename Sig::Result, typename Sig::Args>::Call(L, held.callable);
    } catch (const ArgumentError& e) {
        error.argument = e.Index();
        error.Set(e.what());
    } catch (const std::exception& e) {
        error.Set(e.what());
    } catch (...) {
        error.Set("unknown host exception");
    }
    return RaisePending(L, error);
}

template <class F> int DestroyCallable(lua_State* L) {
    if (!CalledByCollector(L)) {
        return luaL_error(L, "a host function's __gc belongs to the collector");
    }
    auto* held = static_cast<HeldCallable<F>*>(lua_touserdata(L, 1));
    if (held->alive) {
        const HostCallScope scope(L);
        held->alive = false;
        held->callable.~F();
    }
    return 0;
}

} // namespace detail

// Pushes `callable` as a Lua function. Arguments beyond its parameters are ignored; missing ones
// are nil (and refused unless the parameter is an optional).
template <class F> void PushFunction(lua_State* L, F callable) {
    using Held = detail::HeldCallable<std::decay_t<F>>;
    void* memory = lua_newuserdatauv(L, sizeof(Held), 0);
    new (memory) Held{std::move(callable)};
    if constexpr (!std::is_trivially_destructible_v<std::decay_t<F>>) {
        if (luaL_newmetatable(L, typeid(Held).name())) {
            lua_pushcfunction(L, &detail::DestroyCallable<std::decay_t<F>>);
            lua_setfield(L, -2, "__gc");
            // The debug library reaches the userdata as an upvalue; its finaliser stays hidden.
            lua_pushliteral(L, "host function");
            lua_setfield(L, -2, "__metatable");
        }
        lua_setmetatable(L, -2);
    }
    lua_pushcclosure(L, &detail::Trampoline<std::decay_t<F>>, 1);
}

} // namespace lua
