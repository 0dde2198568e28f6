// How host values cross to and from the Lua stack: Stack<T>::Push(L, value) and
// Stack<T>::Get(L, index). Get is used on the arguments of host functions called from Lua and
// throws ArgumentError for a value of the wrong kind or out of T's range: numbers never wrap
// silently. Integers take Lua integers and floats with an exact integer value; the 64-bit unsigned
// type takes any Lua integer as its two's-complement bit pattern (Lua has no unsigned integers, and
// Push gives the same pattern back). Class types that have no specialisation here are host objects
// (HostObject.h).
#pragma once

#include "platform/lua/LuaException.h"

#include <cmath>
#include <concepts>
#include <cstdint>
#include <limits>
#include <lua.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace lua {

template <class T, class Enable = void> struct Stack;

namespace detail {

[[noreturn]] void ThrowKind(lua_State* L, int index, const char* expected);

template <class T> T GetInteger(lua_State* L, int index) {
    if (lua_type(L, index) != LUA_TNUMBER) {
        ThrowKind(L, index, "number"); // strings are not converted
    }
    int isInteger = 0;
    const lua_Integer value = lua_tointegerx(L, index, &isInteger);
    if (!isInteger) {
        throw ArgumentError(index, "number has no integer representation");
    }
    if constexpr (std::same_as<T, std::uint64_t>) {
        return static_cast<std::uint64_t>(value);
    } else if constexpr (std::same_as<T, std::int64_t>) {
        return value;
    } else {
        if (value < static_cast<lua_Integer>(std::numeric_limits<T>::min()) ||
            value > static_cast<lua_Integer>(std::numeric_limits<T>::max())) {
            throw ArgumentError(index, std::string("number out of range for ") +
                                           (std::is_signed_v<T> ? "" : "unsigned ") +
                                           std::to_string(8 * sizeof(T)) + "-bit integer");
        }
        return static_cast<T>(value);
    }
}

} // namespace detail

template <> struct Stack<bool> {
    static void Push(lua_State* L, bool value) { lua_pushboolean(L, value ? 1 : 0); }
    static bool Get(lua_State* L, int index) {
        if (lua_type(L, index) != LUA_TBOOLEAN) {
            detail::ThrowKind(L, index, "boolean");
        }
        return lua_toboolean(L, index) != 0;
    }
};

template <class T>
struct Stack<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
    static void Push(lua_State* L, T value) { lua_pushinteger(L, static_cast<lua_Integer>(value)); }
    static T Get(lua_State* L, int index) {
        using Wide = std::conditional_t<std::is_signed_v<T>, std::int64_t, std::uint64_t>;
        if constexpr (sizeof(T) == 8) {
            return static_cast<T>(detail::GetInteger<Wide>(L, index));
        } else {
            return detail::GetInteger<T>(L, index);
        }
    }
};

template <> struct Stack<double> {
    static void Push(lua_State* L, double value) { lua_pushnumber(L, value); }
    static double Get(lua_State* L, int index) {
        int isNumber = 0;
        const lua_Number value = lua_tonumberx(L, index, &isNumber);
        if (!isNumber || lua_type(L, index) != LUA_TNUMBER) {
            detail::ThrowKind(L, index, "number");
        }
        return value;
    }
};

template <> struct Stack<float> {
    static void Push(lua_State* L, float value) { lua_pushnumber(L, value); }
    // Rounds to the nearest float; a finite number beyond the float range is refused rather
    // than turned into an infinity.
    static float Get(lua_State* L, int index) {
        const double value = Stack<double>::Get(L, index);
        if (std::isfinite(value) && std::fabs(value) > std::numeric_limits<float>::max()) {
            throw ArgumentError(index, "number out of range for float");
        }
        return static_cast<float>(value);
    }
};

// Texts are Lua strings, taken byte for byte (numbers are not converted).
template <> struct Stack<std::string_view> {
    static void Push(lua_State* L, std::string_view value) {
        lua_pushlstring(L, value.data(), value.size());
    }
    // Valid while the value stays on the stack (the arguments of a call).
    static std::string_view Get(lua_State* L, int index) {
        if (lua_type(L, index) != LUA_TSTRING) {
            detail::ThrowKind(L, index, "string");
        }
        std::size_t length = 0;
        const char* text = lua_tolstring(L, index, &length);
        return {text, length};
    }
};

template <> struct Stack<std::string> {
    static void Push(lua_State* L, const std::string& value) {
        lua_pushlstring(L, value.data(), value.size());
    }
    static std::string Get(lua_State* L, int index) {
        return std::string(Stack<std::string_view>::Get(L, index));
    }
};

template <> struct Stack<const char*> {
    static void Push(lua_State* L, const char* value) { lua_pushstring(L, value); }
};

// Byte arrays are Lua strings.
template <> struct Stack<std::vector<std::uint8_t>> {
    static void Push(lua_State* L, const std::vector<std::uint8_t>& value) {
        lua_pushlstring(L, reinterpret_cast<const char*>(value.data()), value.size());
    }
    static std::vector<std::uint8_t> Get(lua_State* L, int index) {
        const std::string_view text = Stack<std::string_view>::Get(L, index);
        return {text.begin(), text.end()};
    }
};

// Nothing is nil, both ways.
template <class T> struct Stack<std::optional<T>> {
    static void Push(lua_State* L, const std::optional<T>& value) {
        if (value) {
            Stack<T>::Push(L, *value);
        } else {
            lua_pushnil(L);
        }
    }
    static std::optional<T> Get(lua_State* L, int index) {
        if (lua_isnoneornil(L, index)) {
            return std::nullopt;
        }
        return Stack<T>::Get(L, index);
    }
};

// A parameter that takes any Lua value as it stands: where it sits on the stack of the call.
struct AnyValue {
    lua_State* L;
    int index;
};
template <> struct Stack<AnyValue> {
    static AnyValue Get(lua_State* L, int index) { return {L, index}; }
};

// The result of a host function that has pushed its one result itself.
struct Pushed {};
template <> struct Stack<Pushed> {
    static void Push(lua_State*, Pushed) {}
};

// The type that carries a parameter of type P across the stack.
template <class P> using StackOf = Stack<std::remove_cvref_t<P>>;

} // namespace lua
