/*
 * Checks the two directions of calls between C++ and Lua: C++ callables published as Lua globals,
 * and Lua functions fetched as typed C++ callbacks. Arguments and results are converted by the
 * callable's own signature, and a value that does not fit is refused with an error. Errors cross
 * the border too: a C++ exception becomes a Lua error that pcall can catch, and an uncaught Lua
 * error reaches the host as LuaException with its message and traceback. Each test makes its own
 * LuaEnv, so globals do not leak from one to another.
 */
#include "platform/lua/HostFunction.h"
#include "platform/lua/LuaEnv.h"

#include <gtest/gtest.h>

namespace {

using lua::LuaEnv;
using lua::LuaException;

// PushFunction leaves the new function on top of the stack and lua_setglobal pops it, so the stack
// ends as it began. The callable is moved in and from then on lives in the Lua state.
void SetGlobalFunction(LuaEnv& env, const char* name, auto callable) {
    lua_State* L = env.State();
    lua::PushFunction(L, std::move(callable));
    lua_setglobal(L, name);
}

TEST(HostFunctionTests, ArgumentsAndResultsCrossBothWays) {
    LuaEnv env;
    SetGlobalFunction(env, "Join", [](std::string a, int b, bool c) {
        return a + ":" + std::to_string(b) + (c ? ":yes" : ":no");
    });
    // A tuple comes back as separate Lua results, not as a table.
    SetGlobalFunction(env, "Pair", [](double x) { return std::tuple<double, double>{x, -x}; });
    // A missing argument arrives as nullopt, so Maybe() gives -1 and Maybe(1) gives 2.
    SetGlobalFunction(env, "Maybe", [](std::optional<int> v) { return v ? *v + 1 : -1; });
    env.DoString(R"(
        assert(Join('a', 5, true) == 'a:5:yes')
        local p, q = Pair(2.5) assert(p == 2.5 and q == -2.5)
        assert(Maybe() == -1 and Maybe(1) == 2)
        assert(Join('a', 5.0, false) == 'a:5:no')  -- a float with an integer value is an integer
    )");
}

TEST(HostFunctionTests, NumbersOutsideAParameterWidthAreRefusedNotWrapped) {
    LuaEnv env;
    // Each function hands its argument back, so a script can check the value after both
    // conversions.
    SetGlobalFunction(env, "I8", [](std::int8_t v) { return v; });
    SetGlobalFunction(env, "U16", [](std::uint16_t v) { return v; });
    SetGlobalFunction(env, "I32", [](std::int32_t v) { return v; });
    SetGlobalFunction(env, "U32", [](std::uint32_t v) { return v; });
    SetGlobalFunction(env, "U64", [](std::uint64_t v) { return v; });
    SetGlobalFunction(env, "F", [](float v) { return v; });
    struct Case {
        const char* call;
        const char* error; // nullptr: accepted
    };
    // The integer rows sit on the limits: -128 fits 8 bits, 128 is one past the largest value. The
    // string '7' is refused, although Lua's own arithmetic would convert it.
    const Case cases[] = {
        {"I8(-128)", nullptr},
        {"I8(128)", "number out of range for 8-bit integer"},
        {"U16(65535)", nullptr},
        {"U16(-1)", "number out of range for unsigned 16-bit integer"},
        {"I32(2147483647)", nullptr},
        {"I32(2147483648)", "number out of range for 32-bit integer"},
        {"U32(4294967295)", nullptr},
        {"U32(4294967296)", "number out of range for unsigned 32-bit integer"},
        {"I32(1.5)", "number has no integer representation"},
        {"I32('7')", "number expected, got string"},
        {"I32()", "number expected, got no value"},
        {"assert(U64(-1) == -1)", nullptr}, // the bit pattern of 2^64 - 1, and back
        {"F(1e300)", "number out of range for float"},
        {"assert(F(0.5) == 0.5)", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.call);
        if (c.error == nullptr) {
            EXPECT_NO_THROW(env.DoString(c.call));
            continue;
        }
        try {
            env.DoString(c.call);
            // ADD_FAILURE records the failure and lets the remaining rows run; FAIL would leave
            // the test here.
            ADD_FAILURE() << "accepted";
        } catch (const LuaException& e) {
            // The message must name the argument's position as well as the reason, so a script
            // author can find the wrong one.
            EXPECT_NE(e.Message().find("bad argument #1"), std::string::npos) << e.Message();
            EXPECT_NE(e.Message().find(c.error), std::string::npos) << e.Message();
        }
    }
}

TEST(HostFunctionTests, HostExceptionsBecomeLuaErrorsThatLuaCanCatch) {
    LuaEnv env;
    // Counts its living instances. Lua built as C raises errors with longjmp, which skips
    // destructors, so a count other than 0 after the call would show that the error was raised
    // over a live C++ frame.
    struct Tracked {
        int* alive;
        explicit Tracked(int* a) : alive(a) { ++*alive; }
        ~Tracked() { --*alive; }
    };
    int alive = 0;
    SetGlobalFunction(env, "Fail", [&alive](std::string why) -> int {
        Tracked local(&alive); // must be destroyed although the call ends in a Lua error
        throw engine::ArgumentException(why);
    });
    // Inside pcall the error value is exactly the exception's text, with no script position in
    // front of it.
    env.DoString(R"(
        local ok, err = pcall(Fail, 'bad input')
        assert(not ok and err == 'bad input', err)
    )");
    EXPECT_EQ(alive, 0);
    // Without pcall the same error leaves DoString as a LuaException, the traceback kept apart
    // from the message.
    try {
        env.DoString("Fail('unprotected')");
        FAIL();
    } catch (const LuaException& e) {
        EXPECT_EQ(e.Message(), "unprotected");
        EXPECT_NE(e.Traceback().find("Fail"), std::string::npos) << e.Traceback();
    }
    EXPECT_EQ(alive, 0);
}

TEST(HostFunctionTests, LuaFunctionsAreTypedCallbacks) {
    LuaEnv env;
    env.DoString(R"(
        M = { add = function(a, b) return a + b end,
              fails = function() local x = nil; return x.y end,
              truthy = function() return 0 end,
              bad = function() return 'x' end }
    )");
    lua::LuaTable m = env.GetGlobalTable("M");
    EXPECT_EQ(m.GetFunction<int(int, int)>("add")(2, 3), 5);
    // The function returns 0, which counts as true in Lua, where only nil and false are false.
    EXPECT_TRUE(m.GetFunction<bool()>("truthy")()); // Lua truthiness
    // The call itself succeeds in Lua; it is the conversion of 'x' to int that fails on the host
    // side.
    EXPECT_THROW(m.GetFunction<int()>("bad")(), lua::ArgumentError);
    // Fetching a missing function is no error: the handle tests false, and only calling it throws.
    EXPECT_FALSE(m.GetFunction<void()>("absent"));
    EXPECT_THROW(m.GetFunction<void()>("absent")(), engine::NullReferenceException);
    try {
        m.GetFunction<void()>("fails")();
        FAIL();
    } catch (const LuaException& e) {
        EXPECT_NE(e.Message().find("attempt to index a nil value"), std::string::npos);
        EXPECT_NE(e.Traceback().find("stack traceback:"), std::string::npos);
    }
    // The calls above, the throwing ones included, must have left nothing on the Lua stack.
    EXPECT_EQ(lua_gettop(env.State()), 0);
}

TEST(HostFunctionTests, NestedCallsThroughTheHostKeepErrorsApart) {
    LuaEnv env;
    env.DoString("function Inner(x) if x < 0 then error('negative') end return x * 2 end");
    // This handle is copied into a callable stored in the same Lua state, so a call goes from Lua
    // to the host and back into Lua. For 4 the inner function gives 8 and the host adds 1.
    lua::LuaFunction<int(int)> inner = env.Globals().GetFunction<int(int)>("Inner");
    SetGlobalFunction(env, "ViaHost", [inner](int x) { return inner(x) + 1; });
    env.DoString("assert(ViaHost(4) == 9)");
    // The error starts in the inner Lua function, passes through the C++ lambda and is caught by
    // the outer pcall. It is searched with find because error() puts the script position before
    // the text.
    env.DoString(R"(
        local ok, err = pcall(ViaHost, -1)
        assert(not ok and err:find('negative'), err)
    )");
}

} // namespace
