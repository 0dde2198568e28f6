/*
 * Drives YieldAndCallback from Lua and steps the simulated player frame by frame to see when, and
 * whether, the callback comes. The Lua global Calls carries the result: the script function Done
 * raises it and the fixture reads it after each step. Waits covered are nil, a plain table, a
 * timed wait and a Lua coroutine, along with a coroutine that raises and a component destroyed
 * during its wait.
 */
#include "src/luaframe/XLuaCoroutineRunner.h"
#include "tests/luaframe/LuaWorld.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

namespace {

using luaframe::test::LuaWorld;

class XLuaCoroutineRunnerTests : public ::testing::Test {
protected:
    void SetUp() override {
        auto go = engine::GameObject::Create("Runner");
        runner = go->AddComponent<XLuaCoroutineRunner>();
        env().SetGlobal("runner", runner);
        // select('#') counts arguments that are nil too, so Args would reveal a callback that was
        // handed a nil.
        env().DoString(
            "Calls = 0 function Done(...) Calls = Calls + 1 Args = select('#', ...) end");
    }
    lua::LuaEnv& env() { return *manager->LuaEnv(); }
    int Calls() { return env().Globals().Get<int>("Calls"); }
    // Frames of `step` seconds until Done ran (at most 100); the number of frames.
    int FramesUntilCalled(float step) {
        for (int frame = 1; frame <= 100; ++frame) {
            world.player.Step(step);
            if (Calls() > 0) {
                return frame;
            }
        }
        // Tests in which the callback must not come expect this value, so for them all 100 frames
        // have to pass.
        return -1;
    }

    // Declared before the manager and the runner, so it is destroyed after them.
    LuaWorld world;
    std::shared_ptr<XLuaManager> manager = world.Manager(luaframe::test::Modules{});
    engine::ObjectPtr<XLuaCoroutineRunner> runner;
};

TEST_F(XLuaCoroutineRunnerTests, NothingToWaitOnCallsBackOnTheNextFrame) {
    env().DoString("runner:YieldAndCallback(nil, Done)");
    EXPECT_EQ(Calls(), 0); // not inside the call
    EXPECT_EQ(FramesUntilCalled(0.016f), 1);
    EXPECT_EQ(env().Globals().Get<int>("Args"), 0);
    // One frame more, to show that the callback is not repeated.
    world.player.Step(0.016f);
    EXPECT_EQ(Calls(), 1); // once
}

TEST_F(XLuaCoroutineRunnerTests, AnyOtherValueWaitsOneFrameToo) {
    env().DoString("runner:YieldAndCallback({}, Done)");
    EXPECT_EQ(FramesUntilCalled(0.016f), 1);
}

TEST_F(XLuaCoroutineRunnerTests, TimedWaitWaitsItsScaledTime) {
    env().DoString("runner:YieldAndCallback(WaitForSeconds(0.5), Done)");
    // 0.1 s frames: the wait is over at the first frame whose time reaches 0.5 s.
    const int frames = FramesUntilCalled(0.1f);
    // Steps of 0.1f do not add up to exactly 0.5, so the wait may end one frame later.
    EXPECT_GE(frames, 5);
    EXPECT_LE(frames, 6);
}

TEST_F(XLuaCoroutineRunnerTests, RoutineRunsToItsEndBeforeTheCallback) {
    env().DoString(R"(
        Steps = {}
        local routine = coroutine.create(function()
            table.insert(Steps, 'a'); coroutine.yield()
            table.insert(Steps, 'b'); coroutine.yield(WaitForSeconds(0.2))
            table.insert(Steps, 'c')
        end)
        runner:YieldAndCallback(routine, Done)
    )");
    const int frames = FramesUntilCalled(0.1f);
    // One frame for the plain yield, then two or three for the 0.2 seconds.
    EXPECT_GE(frames, 3);
    EXPECT_LE(frames, 4);
    env().DoString("assert(table.concat(Steps) == 'abc')");
}

TEST_F(XLuaCoroutineRunnerTests, ARoutineThatRaisesIsLoggedOnceAndNotCalledBack) {
    testsupport::LogCapture log;
    env().DoString(R"(
        local routine = coroutine.create(function()
            coroutine.yield()
            error('routine broke')
        end)
        runner:YieldAndCallback(routine, Done)
    )");
    // The error ends the routine, and Done stays uncalled through all 100 frames.
    EXPECT_EQ(FramesUntilCalled(0.1f), -1);
    const auto errors = log.Texts(engine::LogType::Exception);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("routine broke"), std::string::npos) << errors[0];
}

TEST_F(XLuaCoroutineRunnerTests, TheWaitDiesWithItsComponent) {
    env().DoString("runner:YieldAndCallback(WaitForSeconds(0.2), Done)");
    // Half of the wait has passed, so the destruction below hits a wait in progress.
    world.player.Step(0.1f);
    engine::Object::DestroyImmediate(
        engine::ObjectPtr<engine::GameObject>(&runner->GetGameObject()));
    EXPECT_EQ(FramesUntilCalled(0.1f), -1);
    // Lua still holds the runner in its global, but a call on the destroyed component raises a Lua
    // error.
    EXPECT_THROW(env().DoString("runner:YieldAndCallback(nil, Done)"), lua::LuaException);
}

} // namespace
