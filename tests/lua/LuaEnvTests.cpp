/*
 * Runs Lua chunks through LuaEnv::DoString and checks what comes back to C++ through globals,
 * table and function handles, and exceptions. Control also goes the other way: Lua calls host
 * functions pushed onto the stack, and require calls the loaders given to AddLoader. Each test
 * builds its own LuaEnv, so globals set in one test are not seen by another. Three kinds of
 * failure are kept apart: an error inside Lua arrives as LuaException, a value of the wrong type
 * as ArgumentError, and use after Dispose as InvalidOperationException.
 */
#include "platform/lua/LuaEnv.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>
#include <map>

namespace {

using lua::LuaEnv;
using lua::LuaException;

// Returns an optional, not a plain vector, so that a loader can return the result directly or pair
// it with std::nullopt in a conditional expression.
std::optional<std::vector<std::uint8_t>> Bytes(std::string_view text) {
    return std::vector<std::uint8_t>(text.begin(), text.end());
}

TEST(LuaEnvTests, ChunkSetsAGlobalTableReadAsHandlesOfTheirOwn) {
    LuaEnv env;
    env.DoString("Greeter = { word = 'hi', count = 3 }");
    lua::LuaTable first = env.GetGlobalTable("Greeter");
    lua::LuaTable second = env.GetGlobalTable("Greeter");
    ASSERT_TRUE(first.IsValid());
    EXPECT_TRUE(first.RawEquals(second));
    EXPECT_EQ(first.Get<std::string>("word"), "hi");
    EXPECT_EQ(first.Get<int>("count"), 3);

    // Releasing one handle must drop that handle's own hold on the table and nothing more, or the
    // read through the second handle below would fail.
    first.Release();
    EXPECT_FALSE(first.IsValid());
    EXPECT_EQ(second.Get<int>("count"), 3); // the other handle and the table stay
    EXPECT_FALSE(env.GetGlobalTable("Missing").IsValid());
    // A global of another type gives an invalid handle, just as a missing one does, so callers
    // test IsValid instead of catching an exception.
    env.DoString("NotATable = 5");
    EXPECT_FALSE(env.GetGlobalTable("NotATable").IsValid());
}

TEST(LuaEnvTests, ErrorsCarryLuaMessageAndTraceback) {
    LuaEnv env;
    try {
        env.DoString("local function inner() error('boom') end\ninner()", "script");
        FAIL() << "no error";
    } catch (const LuaException& e) {
        EXPECT_EQ(e.Message(), "[string \"script\"]:1: boom");
        EXPECT_NE(e.Traceback().find("stack traceback:"), std::string::npos);
        // The name of the failing function can appear only if the traceback is taken before the
        // stack unwinds.
        EXPECT_NE(e.Traceback().find("inner"), std::string::npos);
    }
    try {
        // This chunk fails while compiling, before anything runs, yet it must surface as the same
        // exception type as a runtime error.
        env.DoString("this is not lua");
        FAIL() << "no error";
    } catch (const LuaException& e) {
        EXPECT_NE(e.Message().find("syntax error"), std::string::npos) << e.Message();
    }
    // A non-text error value is named by its type.
    EXPECT_THROW(env.DoString("error({})"), LuaException);
    // The stack is balanced after errors.
    EXPECT_EQ(lua_gettop(env.State()), 0);
}

TEST(LuaEnvTests, HostLoaderSuppliesModulesAndFilesNeverDo) {
    LuaEnv env;
    std::map<std::string, std::string> modules = {
        {"alpha", "Alpha = { value = 1 } return Alpha"},
        {"broken", "return ((("},
    };
    // Records every name the loader is asked for, so the test can tell a call to the loader from
    // an answer out of Lua's cache.
    std::vector<std::string> asked;
    env.AddLoader([&](std::string& name) -> std::optional<std::vector<std::uint8_t>> {
        asked.push_back(name);
        const auto found = modules.find(name);
        return found == modules.end() ? std::nullopt : Bytes(found->second);
    });
    // The first require stores the module's result in package.loaded under its name. The second
    // finds it there, so the loader sees one request for two calls.
    env.DoString("local a = require 'alpha'; assert(a.value == 1); require 'alpha'");
    EXPECT_EQ(asked, std::vector<std::string>{"alpha"}); // Lua's own cache answers the second

    try {
        env.DoString("require 'nowhere'");
        FAIL();
    } catch (const LuaException& e) {
        EXPECT_NE(e.Message().find("module 'nowhere' not found"), std::string::npos);
        // The loader's nullopt is a miss, not a failure: it adds its own line to the list of
        // places tried, which require reports.
        EXPECT_NE(e.Message().find("no module 'nowhere' from the host's loader"),
                  std::string::npos);
        // Neither the Lua path nor the C path was searched.
        EXPECT_EQ(e.Message().find(".so"), std::string::npos) << e.Message();
        EXPECT_EQ(e.Message().find("no file"), std::string::npos) << e.Message();
    }
    try {
        // Here the loader does find the module but its text does not compile, so the message has
        // to speak of loading, not of a module that was not found.
        env.DoString("require 'broken'");
        FAIL();
    } catch (const LuaException& e) {
        EXPECT_NE(e.Message().find("error loading module 'broken'"), std::string::npos);
    }
    // A standard Lua state starts with four searchers: preload, Lua path, C path and the
    // all-in-one C search. A count of two after a loader was added shows that the list has been
    // cut down.
    env.DoString("assert(#package.searchers == 2)");
}

TEST(LuaEnvTests, NoStandardFunctionRunsOrLinksAFile) {
    testsupport::TempFolder folder;
    // The file really exists, so the failures below cannot be put down to a wrong path. Running it
    // would set Planted, which serves as the telltale at the end.
    const std::string planted = folder.Write("planted.lua", "Planted = true return 1");
    LuaEnv env;
    env.SetGlobal("path", planted);
    env.DoString(R"(
        assert(dofile == nil and loadfile == nil and package.loadlib == nil)
        assert(not pcall(require, 'planted'))
        -- The rest of the libraries game scripts use stays.
        assert(load and string.format and table.concat and math.floor and coroutine.wrap and
               utf8.char and os.time and io.open and debug.traceback and package.preload)
    )");
    // With these names nil, the calls fail as attempts to call a nil value, before the path is
    // looked at.
    EXPECT_THROW(env.DoString("dofile(path)"), LuaException);
    EXPECT_THROW(env.DoString("loadfile(path)()"), LuaException);
    EXPECT_THROW(env.DoString("package.loadlib('libc.so.6', 'puts')"), LuaException);
    EXPECT_EQ(env.Globals().TypeOf("Planted"), LUA_TNIL);
}

TEST(LuaEnvTests, ModulesLoadAsTextOnly) {
    LuaEnv env;
    // string.dump yields the compiled form of the function. Ran would become true only if that
    // code were loaded and run.
    env.DoString("Dumped = string.dump(function() Ran = true end)");
    // Read as bytes and not as text, because a compiled chunk is binary data and may hold zeros.
    const auto dumped = env.Globals().Get<std::vector<std::uint8_t>>("Dumped");
    // Answers any module name with the compiled bytes, so require reaches the loading step and the
    // refusal must come from there.
    env.AddLoader([&](std::string&) { return std::optional(dumped); });
    try {
        env.DoString("require 'precompiled'");
        FAIL() << "a precompiled chunk loaded";
    } catch (const LuaException& e) {
        EXPECT_NE(e.Message().find("attempt to load a binary chunk"), std::string::npos)
            << e.Message();
    }
    EXPECT_EQ(env.Globals().TypeOf("Ran"), LUA_TNIL);
}

// Closing the state under a running call would free the stack that call is still using, so Dispose
// has to throw there and leave the environment usable.
TEST(LuaEnvTests, DisposeIsRefusedWhileLuaRuns) {
    LuaEnv env;
    lua_State* L = env.State();
    // The lambda holds env by reference, which works because the function lives inside the state
    // that env owns. PushFunction leaves it on the stack and lua_setglobal pops it again.
    lua::PushFunction(L, [&env] { env.Dispose(); });
    lua_setglobal(L, "CloseNow");
    // The C++ exception from Dispose must turn into an ordinary Lua error that pcall can catch. In
    // the coroutine the host function is called on another lua_State than the main one, so a check
    // tied to the main thread alone would miss it.
    env.DoString(R"(
        local ok, err = pcall(CloseNow)
        assert(not ok and err:find('cannot be disposed while Lua code runs'), err)
        -- Deeper too: from a coroutine, through a host call.
        local co = coroutine.wrap(function() return pcall(CloseNow) end)
        assert(not co())
        StillHere = true
    )");
    EXPECT_FALSE(env.IsDisposed());
    EXPECT_FALSE(env.IsRunning());
    EXPECT_EQ(env.Globals().Get<bool>("StillHere"), true);
    env.Dispose(); // once the call has returned
    EXPECT_TRUE(env.IsDisposed());
}

TEST(LuaEnvTests, FinalisersWhileTheStateClosesAreSafeAndTheirErrorsLogged) {
    testsupport::LogCapture log;
    LuaEnv env;
    env.DoString(R"(
        Holder = setmetatable({}, { __gc = function()
            local ok, err = pcall(Word)
            error('the finaliser saw: ' .. tostring(err))
        end })
    )");
    // Made after the table, the host function is finalised before it when the state closes.
    lua::PushFunction(env.State(), [word = std::string("late")] { return word; });
    // Lua finalises objects in the reverse of the order they were marked. Word is therefore gone
    // when Holder's __gc calls it, and the call must raise an error instead of reading the
    // destroyed string.
    lua_setglobal(env.State(), "Word");
    env.Dispose();
    const auto warnings = log.Texts(engine::LogType::Warning);
    // One warning, not two: pcall catches the error from Word, and the error the finaliser then
    // raises carries its text along. Both parts are looked for in that one entry.
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("the finaliser saw"), std::string::npos) << warnings[0];
    EXPECT_NE(warnings[0].find("collected with the Lua state"), std::string::npos) << warnings[0];
}

TEST(LuaEnvTests, LaterLoadersComeFirstAndLoaderExceptionsBecomeLuaErrors) {
    LuaEnv env;
    // Answers every name, so it would win for 'x' if loaders were asked in the order they were
    // added.
    env.AddLoader([](std::string&) { return Bytes("return 'first'"); });
    env.AddLoader([](std::string& name) -> std::optional<std::vector<std::uint8_t>> {
        if (name == "bad") {
            throw std::runtime_error("loader exploded");
        }
        return Bytes("return 'second'");
    });
    env.DoString("assert(require('x') == 'second')");
    try {
        // The std::runtime_error passes through require as a Lua error and comes out of DoString
        // as LuaException with its text kept. The first loader could have served 'bad', but a
        // throwing loader ends the search.
        env.DoString("require 'bad'");
        FAIL();
    } catch (const LuaException& e) {
        EXPECT_NE(e.Message().find("loader exploded"), std::string::npos);
    }
}

TEST(LuaEnvTests, HandlesOutliveTheEnvironment) {
    // Declared outside the block so that both handles are still there when the LuaEnv object
    // itself has been destroyed.
    lua::LuaTable table;
    lua::LuaFunction<void()> function;
    {
        LuaEnv env;
        env.DoString("T = { f = function() end }");
        table = env.GetGlobalTable("T");
        function = table.GetFunction<void()>("f");
        EXPECT_TRUE(function.IsValid());
        env.Dispose();
        EXPECT_TRUE(env.IsDisposed());
        EXPECT_FALSE(table.IsValid());
        EXPECT_THROW(env.DoString("x = 1"), engine::InvalidOperationException);
        // Calling through a stale handle must be refused before the closed state is touched.
        EXPECT_THROW(function(), engine::InvalidOperationException);
    }
    // By now the state and its LuaEnv are both gone, so releasing must not reach into either of
    // them.
    table.Release();
    function.Release();
}

TEST(LuaEnvTests, FieldsHonourMetamethodsUnderProtection) {
    LuaEnv env;
    env.DoString(R"(
        Base = { Inherited = function() return 7 end }
        Derived = setmetatable({}, { __index = Base })
        Guarded = setmetatable({}, { __index = function(_, k) error('no field ' .. k) end,
                                     __newindex = function() error('read-only') end })
    )");
    // Derived has no field of its own. The function is found through __index, so GetFunction
    // cannot be a raw read.
    EXPECT_EQ(env.GetGlobalTable("Derived").GetFunction<int()>("Inherited")(), 7);
    lua::LuaTable guarded = env.GetGlobalTable("Guarded");
    // Even asking for a type runs __index, which raises here. Outside a protected call such an
    // error would end in Lua's panic handler and abort the process.
    EXPECT_THROW(guarded.TypeOf("x"), LuaException);
    EXPECT_THROW(guarded.Set("x", 1), LuaException);
    EXPECT_EQ(lua_gettop(env.State()), 0);

    lua::LuaTable t = env.NewTable();
    t.Set("name", std::string("n"));
    t.Set("flag", true);
    EXPECT_EQ(t.Get<std::string>("name"), "n");
    EXPECT_TRUE(t.Get<bool>("flag"));
    t.SetNil("flag");
    EXPECT_EQ(t.TypeOf("flag"), LUA_TNIL);
    // The field holds "n", which is no number. The conversion throws instead of handing back 0.
    EXPECT_THROW(t.Get<int>("name"), lua::ArgumentError);
}

TEST(LuaEnvTests, TickAndFullCollectionReclaimGarbage) {
    LuaEnv env;
    env.DoString("Junk = {} for i = 1, 20000 do Junk[i] = { i } end");
    // Measured while Junk still holds its 20000 small tables, so this is the high mark to compare
    // with.
    const std::size_t full = env.MemoryInUse();
    env.DoString("Junk = nil");
    for (int i = 0; i < 5; ++i) {
        env.Tick();
    }
    env.FullGc();
    // Half is a loose bound on purpose: the libraries and other live data remain, so the figure
    // cannot fall to zero.
    EXPECT_LT(env.MemoryInUse(), full / 2);
}

} // namespace
