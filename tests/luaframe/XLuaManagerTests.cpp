#include "src/luaframe/LuaHelper.h"
#include "tests/luaframe/LuaWorld.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

namespace {

using luaframe::test::LuaWorld;
using testsupport::LogCapture;

// Every module counts its runs in the global Runs, so a test can see whether its text ran.
const std::map<std::string, std::string> kModules = {
    {"main.lua", "Runs = (Runs or 0) + 1\nmain = { answer = 42 }"},
    {"ui.main.lua", "ui_main = nil\n_G['ui.main'] = { dotted = true }"},
    {"returns.lua", "return { only = 'returned' }"},
    {"noglobal.lua", "local x = 1"},
    {"failing.lua", "error('top-level failure')"},
};

TEST(XLuaManagerTests, GetLuaTableFindsTheModuleGlobalAndRunsItOnce) {
    LuaWorld world;
    auto manager = world.Manager(kModules);
    lua::LuaTable first = manager->GetLuaTable("main");
    ASSERT_TRUE(first);
    EXPECT_EQ(first.Get<int>("answer"), 42);
    lua::LuaTable second = manager->GetLuaTable("main");
    EXPECT_TRUE(second.RawEquals(first));
    first.Release(); // one holder's release leaves the table and the other handle intact
    EXPECT_EQ(second.Get<int>("answer"), 42);
    EXPECT_EQ(manager->LuaEnv()->Globals().Get<int>("Runs"), 1);
}

TEST(XLuaManagerTests, NamesAndModulesThatGiveNoTable) {
    LuaWorld world;
    auto manager = world.Manager(kModules);
    LogCapture log;
    EXPECT_FALSE(manager->GetLuaTable(""));
    EXPECT_EQ(log.Texts(engine::LogType::Error),
              std::vector<std::string>{"string.IsNullOrEmpty(name)"});

    // A dot stays part of the asset name: ui.main is the asset ui.main.lua.
    EXPECT_TRUE(manager->GetLuaTable("ui.main").Get<bool>("dotted"));
    // A module that only returns a table can be required but is not found by name.
    EXPECT_FALSE(manager->GetLuaTable("returns"));
    manager->LuaEnv()->DoString("assert(require('returns').only == 'returned')");
    EXPECT_FALSE(manager->GetLuaTable("noglobal"));
    EXPECT_THROW(manager->GetLuaTable("failing"), lua::LuaException);
}

TEST(XLuaManagerTests, AModuleNameNeverBecomesCode) {
    LuaWorld world;
    auto manager = world.Manager(kModules);
    LogCapture log;
    EXPECT_THROW(manager->LoadLuaTable("main'; Injected = true; local x = '"), lua::LuaException);
    EXPECT_EQ(manager->LuaEnv()->Globals().TypeOf("Injected"), LUA_TNIL);
    EXPECT_EQ(log.Texts(engine::LogType::Error),
              std::vector<std::string>{"Load lua failed: main'; Injected = true; local x = '.lua"});
}

TEST(XLuaManagerTests, MissingModuleIsLoggedAndRaisedAsNotFound) {
    LuaWorld world;
    auto manager = world.Manager(kModules);
    LogCapture log;
    try {
        manager->GetLuaTable("absent");
        FAIL();
    } catch (const lua::LuaException& e) {
        EXPECT_NE(e.Message().find("module 'absent' not found"), std::string::npos);
    }
    EXPECT_EQ(log.Texts(engine::LogType::Error),
              std::vector<std::string>{"Load lua failed: absent.lua"});
}

TEST(XLuaManagerTests, RequireBeforeTheBundleArrivedFindsNoItem) {
    LuaWorld world;
    auto manager = XLuaManager::Singleton();
    LogCapture log;
    EXPECT_THROW(manager->LoadLuaTable("main"), lua::LuaException);
    EXPECT_EQ(log.Texts(engine::LogType::Error), std::vector<std::string>{"m_asset == null"});
}

TEST(XLuaManagerTests, DisposeGivesANewManagerWithoutABundle) {
    LuaWorld world;
    auto manager = world.Manager(kModules);
    lua::LuaTable kept = manager->GetLuaTable("main");
    manager->Dispose();
    EXPECT_EQ(manager->LuaEnv(), nullptr);
    manager->Tick(); // does nothing
    EXPECT_FALSE(kept.IsValid());
    kept.Release(); // safe after the environment is gone

    auto next = XLuaManager::Singleton();
    EXPECT_NE(next, manager);
    ASSERT_NE(next->LuaEnv(), nullptr);
    next->Tick();
    LogCapture log;
    EXPECT_THROW(next->GetLuaTable("main"), lua::LuaException);
    EXPECT_EQ(log.Texts(engine::LogType::Error), std::vector<std::string>{"m_asset == null"});
}

TEST(XLuaManagerTests, OnlyABundleSignedByThePublisherRuns) {
    LuaWorld world;
    const sample::SigningKey stranger = sample::SigningKey::Generate();
    using Entries = std::vector<sample::ZipEntry>;
    struct Case {
        const char* name;
        std::string bundle;
        const char* reason;
    };
    Case cases[] = {
        {"tampered",
         world.Bundle(kModules, nullptr,
                      [](Entries& e) { e[1].bytes = sample::ToBytes("Runs = 100 main = {}"); }),
         "does not match"},
        {"another key", world.Bundle(kModules, &stranger), "does not match"},
        {"unsigned", world.Bundle(kModules, nullptr, [](Entries& e) { e.pop_back(); }),
         "carries no signature"},
        {"added module",
         world.Bundle(kModules, nullptr,
                      [](Entries& e) {
                          e.push_back({"lua/sneaky.lua.bytes", sample::ToBytes("Runs = 100")});
                      }),
         "does not match"},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        auto manager = world.Manager(c.bundle);
        const auto errors = log.Texts(engine::LogType::Error);
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_EQ(errors[0].rfind("Lua bundle refused, no Lua module of it will run: ", 0), 0u);
        EXPECT_NE(errors[0].find(c.reason), std::string::npos) << errors[0];
        for (const char* module : {"main", "sneaky"}) {
            EXPECT_THROW(manager->GetLuaTable(module), lua::LuaException);
        }
        EXPECT_EQ(manager->LuaEnv()->Globals().TypeOf("Runs"), LUA_TNIL);
        EXPECT_EQ(log.Texts(engine::LogType::Error).size(), 1u); // refused once, not per module
        manager->Dispose();
    }
}

TEST(XLuaManagerTests, SecondInitializeCallsBackAtOnceWithoutLoadingAgain) {
    LuaWorld world;
    auto manager = world.Manager(kModules);
    int called = 0;
    manager->Initialize([&] { ++called; });
    EXPECT_EQ(called, 1);
    // One all-assets read for the item and one for the signature check, both at the first call.
    EXPECT_EQ(world.hook->calls.size(), 2u);
    EXPECT_EQ(world.hook->calls[0].path, "lua/main.lua");
    EXPECT_EQ(manager->GetLuaTable("main").Get<int>("answer"), 42);
}

TEST(XLuaManagerTests, TestLuaHotfixAsksLuaAndSwallowsItsErrors) {
    LuaWorld world;
    {
        auto manager = world.Manager(luaframe::test::Modules{
            {"GameHelper.lua",
             "GameHelper = { ShowHotfixError = function(...) Shown = select('#', ...) end }"}});
        LogCapture log;
        XLuaManager::TestLuaHotfix();
        EXPECT_EQ(log.Texts(engine::LogType::Error),
                  std::vector<std::string>{"Lua hotfix failed."});
        EXPECT_EQ(manager->LuaEnv()->Globals().Get<int>("Shown"), 0); // a plain call
        manager->Dispose();
    }
    auto manager = world.Manager(luaframe::test::Modules{});
    LogCapture log;
    XLuaManager::TestLuaHotfix();
    const auto errors = log.Texts(engine::LogType::Error);
    ASSERT_EQ(errors.size(), 3u);
    EXPECT_EQ(errors[0], "Lua hotfix failed.");
    EXPECT_EQ(errors[1], "Load lua failed: GameHelper.lua");
    EXPECT_NE(errors[2].find("module 'GameHelper' not found"), std::string::npos);

    // A Lua error is logged by its message; its traceback follows as an information line.
    manager->Dispose();
    manager = world.Manager(luaframe::test::Modules{
        {"GameHelper.lua",
         "GameHelper = { ShowHotfixError = function() error('no window') end }"}});
    LogCapture failing;
    XLuaManager::TestLuaHotfix();
    EXPECT_EQ(failing.Texts(engine::LogType::Error),
              (std::vector<std::string>{"Lua hotfix failed.", "GameHelper:1: no window"}));
    const auto infos = failing.Texts(engine::LogType::Log);
    ASSERT_EQ(infos.size(), 1u);
    EXPECT_TRUE(infos[0].starts_with("stack traceback:")) << infos[0];
}

TEST(XLuaManagerTests, DisposeFromHostCodeThatLuaCalledIsRefused) {
    LuaWorld world;
    auto manager = world.Manager(luaframe::test::Modules{});
    // A copy-text hook of the game logic that disposes the manager, called from Lua.
    LuaHelper::SetCopyStringListen([](const std::string&) { XLuaManager::Singleton()->Dispose(); });
    try {
        manager->LuaEnv()->DoString("LuaHelper.CopyString('bye') Reached = true");
        ADD_FAILURE() << "disposed under the running call";
    } catch (const lua::LuaException& e) {
        EXPECT_NE(e.Message().find("cannot be closed while Lua code runs"), std::string::npos)
            << e.Message();
    }
    LuaHelper::SetCopyStringListen(nullptr);
    ASSERT_NE(manager->LuaEnv(), nullptr); // nothing was changed
    EXPECT_EQ(XLuaManager::Singleton(), manager);
    manager->LuaEnv()->DoString("assert(Reached == nil)");
    manager->Dispose(); // after the call it goes as usual
    EXPECT_EQ(manager->LuaEnv(), nullptr);
}

TEST(XLuaManagerTests, HostObjectsInLuaFinalisersDuringDisposeAreSafe) {
    LuaWorld world;
    auto manager = world.Manager(luaframe::test::Modules{{"Chat.lua", R"(
            Chat = {}
            local class = { __gc = function(self) Seen = self.msg:MsgId() end }
            function Chat.New(id)
                local self = setmetatable({}, class)
                self.msg = UnityGMClient.XLuaGameMsg(self, id, nil, nil)
                return self
            end
            Kept = { Chat.New(1), Chat.New(2) }
        )"}});
    manager->GetLuaTable("Chat");
    LogCapture log;
    manager->Dispose(); // the Lua finalisers run as the state closes, after the messages' own
    for (const std::string& warning : log.Texts(engine::LogType::Warning)) {
        EXPECT_NE(warning.find("was finalised by the collector"), std::string::npos) << warning;
    }
}

} // namespace
