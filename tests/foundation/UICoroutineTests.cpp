/*
 * Checks the shared host object on which UI code runs its tasks: it is made on first request,
 * survives scene loads, and is made again once destroyed. The tests start an endless counting task
 * on the host and step the player by hand, so the counter shows exactly in which frames the task
 * ran. Further cases cover hosts placed by hand, a request made while objects are being placed,
 * and a second player following the first.
 */
#include "platform/engine/GameObject.h"
#include "platform/engine/Player.h"
#include "platform/engine/Task.h"
#include "platform/engine/World.h"
#include "src/foundation/UICoroutine.h"

#include <gtest/gtest.h>

using Modules::UI::UICoroutine;
using namespace engine;

namespace {

// Counts before it waits, so the count is one as soon as the task starts and grows by one per
// resumed frame. The loop has no exit, so only the host or the player can end it. It holds a
// reference, so the counter must outlive the task.
Task CountFrames(int& frames) {
    for (;;) {
        ++frames;
        co_await NextFrame();
    }
}

struct UICoroutineTests : ::testing::Test {
    Player player;
    void Frame() { player.Step(1.0f / 60.0f); }
};

} // namespace

TEST_F(UICoroutineTests, MadeOnFirstUseAndKeptAcrossLoads) {
    ObjectPtr<UICoroutine> host = UICoroutine::uiCoroutine();
    ASSERT_TRUE(host);
    EXPECT_EQ(host->GetGameObject().GetName(), "_UICoroutine");
    EXPECT_EQ(host->GetGameObject().ComponentCount(), 2u); // its Transform and the host
    EXPECT_TRUE(host->GetGameObject().IsKeptAcrossLoads());
    EXPECT_EQ(UICoroutine::uiCoroutine(), host);

    int frames = 0;
    TaskRef task = host->StartTask(CountFrames(frames));
    EXPECT_EQ(frames, 1); // the first step runs inside the start
    player.LoadScene("Next", [] { GameObject::Create("SceneObject"); });
    Frame();
    Frame();
    EXPECT_EQ(player.ActiveScene().GetName(), "Next");
    EXPECT_TRUE(host);
    EXPECT_EQ(UICoroutine::uiCoroutine(), host);
    EXPECT_TRUE(task.IsRunning());
    // One count from the start and one from each of the two frames, so the scene load cost the
    // task no frame.
    EXPECT_EQ(frames, 3);
}

TEST_F(UICoroutineTests, DestroyedHostIsMadeAgainAndItsTasksEnd) {
    ObjectPtr<UICoroutine> first = UICoroutine::uiCoroutine();
    int frames = 0;
    TaskRef task = first->StartTask(CountFrames(frames));
    Object::Destroy(&first->GetGameObject());
    Frame();
    EXPECT_FALSE(first);
    EXPECT_FALSE(task.IsRunning());

    ObjectPtr<UICoroutine> second = UICoroutine::uiCoroutine();
    ASSERT_TRUE(second);
    EXPECT_NE(second, first);
    EXPECT_EQ(second->GetGameObject().GetName(), "_UICoroutine");
    EXPECT_TRUE(second->GetGameObject().IsKeptAcrossLoads());
    // The count is taken only now because the frame that removed the first host may or may not
    // have run the task once more. What matters is that a new host does not revive the old task.
    const int before = frames;
    Frame();
    EXPECT_EQ(frames, before);
}

TEST_F(UICoroutineTests, StopAllTasksEndsEveryTaskOfTheHost) {
    ObjectPtr<UICoroutine> host = UICoroutine::uiCoroutine();
    int a = 0;
    int b = 0;
    TaskRef first = host->StartTask(CountFrames(a));
    TaskRef second = host->StartTask(CountFrames(b));
    Frame();
    host->StopAllTasks();
    Frame();
    EXPECT_FALSE(first.IsRunning());
    EXPECT_FALSE(second.IsRunning());
    // One count inside the start and one in the first frame; the frame after StopAllTasks adds
    // none.
    EXPECT_EQ(a, 2);
    EXPECT_EQ(b, 2);
}

TEST_F(UICoroutineTests, PlacedHostRegistersAndLatestWins) {
    ObjectPtr<UICoroutine> made = UICoroutine::uiCoroutine();
    ObjectPtr<UICoroutine> placed =
        GameObject::Create<UICoroutine>("PlacedHost")->GetComponent<UICoroutine>();
    // A host created by hand takes over the registration from the one made on demand, though both
    // objects stay alive.
    EXPECT_EQ(UICoroutine::uiCoroutine(), placed);

    // Destroying any host clears the registration, so the next use makes a fresh one.
    Object::DestroyImmediate(&made->GetGameObject());
    // The destroyed host was not the registered one, yet the registration is gone. The placed host
    // is still alive but is no longer handed out.
    ObjectPtr<UICoroutine> fresh = UICoroutine::uiCoroutine();
    EXPECT_NE(fresh, placed);
    EXPECT_TRUE(placed);
    EXPECT_EQ(fresh->GetGameObject().GetName(), "_UICoroutine");
}

TEST_F(UICoroutineTests, MadeDuringPlacementIsHandedOutAtOnce) {
    ObjectPtr<UICoroutine> inside;
    {
        // Inside the scope the host must be usable and registered at once. Otherwise the second
        // request would make another host, and the one held in `inside` would differ from the one
        // found after the scope ends.
        PlacementScope placing;
        inside = UICoroutine::uiCoroutine();
        ASSERT_TRUE(inside);
        EXPECT_EQ(UICoroutine::uiCoroutine(), inside);
    }
    EXPECT_EQ(UICoroutine::uiCoroutine(), inside);
    EXPECT_TRUE(inside->GetGameObject().IsKeptAcrossLoads());
}

TEST(UICoroutineLifetime, EndsWithThePlayer) {
    {
        Player player;
        ASSERT_TRUE(UICoroutine::uiCoroutine());
    }
    // The first player took its host with it. The new player must get a working host of its own
    // and not a leftover of the old registration.
    Player next;
    ObjectPtr<UICoroutine> host = UICoroutine::uiCoroutine();
    ASSERT_TRUE(host);
    EXPECT_EQ(host->GetGameObject().GetName(), "_UICoroutine");
}
