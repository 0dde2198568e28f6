// The legacy clip player: the stop rule per wrap mode, sampling onto child transforms, cross-fade
// weights, clip files, required components and persistent events.
#include "platform/engine/Behaviour.h"
#include "platform/engine/PersistentEvent.h"
#include "platform/engine/Player.h"
#include "platform/engine/animation/Animation.h"
#include "platform/engine/assets/AssetFiles.h"
#include "tests/support/SceneBuilding.h"

#include <gtest/gtest.h>
#include <stdexcept>

using namespace engine;

namespace {

// A clip of length 1 s moving the child "Arm" on x from 0 to 10.
ObjectPtr<AnimationClip> ArmClip(const char* name, ClipWrapMode mode) {
    // The linear curve makes x ten times the clip time, so 0.25 s puts the arm at 2.5 and the end
    // of the clip at 10. Position checks can therefore be read back as playback times.
    auto clip = Object::CreateAsset<AnimationClip>(name);
    clip->AddCurve("Arm", "localPosition.x", AnimationCurve::Linear(0, 0, 1, 10));
    clip->SetWrapMode(mode);
    return clip;
}

// Shared scene for the player tests: a root carrying the Animation, with one child that the clips
// address by the path "Arm". The objects are created in the constructor body, after the engine
// member has been constructed, so an engine exists before the first GameObject is made. Inside the
// tests the name engine means this member, not the namespace.
struct AnimationTest : ::testing::Test {
    AnimationTest() {
        root = GameObject::Create("Root");
        arm = testsupport::Child("Arm", root);
        player = root->AddComponent<Animation>();
    }
    float ArmX() const { return arm->GetTransform().GetLocalPosition().x; }
    Player engine;
    ObjectPtr<GameObject> root;
    ObjectPtr<GameObject> arm;
    ObjectPtr<Animation> player;
};

// One player runs through all the rows. Each row stops it, adds a fresh clip under the same name,
// and looks the state up after that, so speed is set on the state that Play then starts.
TEST_F(AnimationTest, StopRulePerWrapMode) {
    struct Row {
        ClipWrapMode mode;
        float speed;
        // Playing after each of six frames of 0.25 s, and the arm's x after the last.
        const char* playing;
        float x;
    };
    // Each pattern ends in a space that counts as no frame. In the first row the clip still plays
    // at exactly 1.0 s, the fourth frame, and reads stopped only at 1.25 s, once the end has been
    // passed.
    const Row rows[] = {
        {ClipWrapMode::Once, 1, "++++-- ", 0},     // stops (rewound) on passing the end
        {ClipWrapMode::Once, -1, "-- ", 0},        // from 0 backwards: passes the start at once
        {ClipWrapMode::Once, 0, "++++++ ", 0},     // never at speed 0
        {ClipWrapMode::Loop, 1, "++++++ ", 5},     // 1.5 s wraps to 0.5 s
        {ClipWrapMode::PingPong, 1, "++++++ ", 5}, // 1.5 s bounces back to 0.5 s
        {ClipWrapMode::Hold, 1, "++++++ ", 10},    // stays at the end
    };
    for (const Row& row : rows) {
        player->Stop();
        player->AddClip(ArmClip("move", row.mode), "move");
        player->GetState("move")->speed = row.speed;
        ASSERT_TRUE(player->Play("move"));
        std::string playing;
        // The pattern's length without its space also limits the steps: "-- " runs two frames, the
        // others six.
        for (int i = 0; i < 6 && playing.size() < std::string(row.playing).size() - 1; ++i) {
            engine.Step(0.25f);
            playing += player->IsPlaying("move") ? '+' : '-';
        }
        EXPECT_EQ(playing + " ", row.playing) << static_cast<int>(row.mode) << " " << row.speed;
        // The arm is compared only for rows that are still playing after the last frame. The Once
        // rows with a non-zero speed have stopped by then, so their x value is not looked at.
        if (row.mode != ClipWrapMode::Once || row.speed == 0) {
            EXPECT_FLOAT_EQ(ArmX(), row.x) << static_cast<int>(row.mode);
        }
    }
}

TEST_F(AnimationTest, PlayStopsOthersAndKeepsTimeStopRewinds) {
    player->AddClip(ArmClip("a", ClipWrapMode::Loop), "a");
    player->AddClip(ArmClip("b", ClipWrapMode::Loop), "b");
    player->Play("a");
    engine.Step(0.25f);
    player->Play("a"); // keeps its time
    EXPECT_FLOAT_EQ(player->GetState("a")->time, 0.25f);
    // Starting another clip stops the first and also rewinds it, which is why its time goes from
    // 0.25 back to 0.
    player->Play("b");
    EXPECT_FALSE(player->IsPlaying("a"));
    EXPECT_FLOAT_EQ(player->GetState("a")->time, 0.0f);
    player->Stop("b");
    EXPECT_FALSE(player->IsPlaying());
    EXPECT_EQ(player->StateAt(0).Name(), "a"); // states in the order added
    // An unknown name is an ordinary result, not an error: Play returns false and GetState returns
    // null, so callers have to check before using the state.
    EXPECT_FALSE(player->Play("missing"));
    EXPECT_EQ(player->GetState("missing"), nullptr);
    // The clip is 1 s long, so normalized 0.5 is also 0.5 s.
    player->GetState("a")->SetNormalizedTime(0.5f);
    EXPECT_FLOAT_EQ(player->GetState("a")->time, 0.5f);
    // A clip without curves has no length to divide by; its normalized time must read 0 rather
    // than NaN.
    auto empty = Object::CreateAsset<AnimationClip>("empty");
    player->AddClip(empty, "empty");
    EXPECT_EQ(player->GetState("empty")->NormalizedTime(), 0.0f);
}

// Both clips hold a constant, 10 and 0, so the arm's x is ten times the weight of "up" whatever
// the clip times are. A weight of 0.75 gives 7.5.
TEST_F(AnimationTest, CrossFadeWeightsAreLinearAndAFadedOutStateStops) {
    auto up = Object::CreateAsset<AnimationClip>("up");
    up->AddCurve("Arm", "localPosition.x", AnimationCurve{Keyframe(0, 10), Keyframe(4, 10)});
    up->SetWrapMode(ClipWrapMode::Loop);
    auto down = Object::CreateAsset<AnimationClip>("down");
    down->AddCurve("Arm", "localPosition.x", AnimationCurve{Keyframe(0, 0), Keyframe(4, 0)});
    down->SetWrapMode(ClipWrapMode::Loop);
    player->AddClip(up, "up");
    player->AddClip(down, "down");
    player->Play("up");
    engine.Step(0.25f);
    player->CrossFade("down", 1.0f);
    // A fade of 1 s in steps of 0.25 s moves each weight by a quarter per frame, and the two
    // weights add up to 1.
    const float expectedUp[] = {0.75f, 0.5f, 0.25f};
    for (float w : expectedUp) {
        engine.Step(0.25f);
        EXPECT_FLOAT_EQ(player->GetState("up")->weight, w);
        EXPECT_FLOAT_EQ(player->GetState("down")->weight, 1.0f - w);
        EXPECT_NEAR(ArmX(), 10.0f * w, 1e-4); // blended by weight
    }
    // The fourth step completes the fade: "up" reaches weight 0 and is stopped, leaving "down"
    // alone to set the arm to 0.
    engine.Step(0.25f);
    EXPECT_FALSE(player->IsPlaying("up"));
    EXPECT_TRUE(player->IsPlaying("down"));
    EXPECT_FLOAT_EQ(ArmX(), 0.0f);
}

TEST_F(AnimationTest, AStateEndingInAFrameReadsStoppedToTasksOfTheNext) {
    player->AddClip(ArmClip("move", ClipWrapMode::Once), "move");
    player->Play("move");
    std::vector<bool> seen;
    struct Host : Behaviour {};
    auto host = root->AddComponent<Host>();
    // The lambda captures nothing and takes what it needs as parameters. Parameters are copied
    // into the coroutine's frame, while captures would live in a temporary closure that is gone by
    // the time the task resumes.
    host->StartTask([](ObjectPtr<Animation> p, std::vector<bool>* out) -> Task {
        for (int i = 0; i < 6; ++i) {
            out->push_back(p->IsPlaying("move"));
            co_await NextFrame();
        }
    }(player, &seen));
    // The task writes its first entry when it starts, and each of these five steps adds one,
    // giving six. The sixth is still true because the task resumes before the animation step that
    // takes the clip past its end.
    for (int i = 0; i < 5; ++i) {
        engine.Step(0.25f);
    }
    // Ends in the animation step of frame 5 (1.25 s): the task sees it in frame 6.
    EXPECT_EQ(seen, (std::vector<bool>{true, true, true, true, true, true}));
    // The task has used up its six rounds, so this step adds no entry.
    engine.Step(0.25f);
    EXPECT_EQ(seen.size(), 6u);
    EXPECT_FALSE(player->IsPlaying("move"));
}

TEST(AnimationClip, ReadsClipFilesAndRejectsUnknownProperties) {
    Player engine;
    const std::string text =
        R"({"wrapMode": 1, "curves": [{"path": "", "property": "localScale.y",
            "curve": {"keys": [{"time": 0, "value": 1}, {"time": 0.5, "value": 2}]}}]})";
    EXPECT_EQ(AssetKindOf("Anim/pop.anim"), AssetKind::Clip);
    auto asset =
        MakeAsset(AssetKind::Clip, "pop",
                  {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()}, "pop.anim");
    auto clip = asset.As<AnimationClip>();
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->GetName(), "pop");
    // The length comes from the time of the last key, here 0.5 s.
    EXPECT_FLOAT_EQ(clip->Length(), 0.5f);
    EXPECT_EQ(clip->GetWrapMode(), ClipWrapMode::Loop);
    const std::string bad = R"({"curves": [{"property": "colour.r"}]})";
    EXPECT_THROW(MakeAsset(AssetKind::Clip, "bad",
                           {reinterpret_cast<const std::uint8_t*>(bad.data()), bad.size()},
                           "bad.anim"),
                 FormatException);
    // A key time of NaN would leave the clip without an end; the error names the file and key.
    const std::string nan =
        R"({"curves": [{"property": "localScale.y",
            "curve": {"keys": [{"time": 0, "value": 1}, {"time": "NaN", "value": 2}]}}]})";
    // Caught by hand because the message matters as well as the type; ADD_FAILURE covers the case
    // where nothing is thrown.
    try {
        MakeAsset(AssetKind::Clip, "nan",
                  {reinterpret_cast<const std::uint8_t*>(nan.data()), nan.size()}, "Anim/nan.anim");
        ADD_FAILURE() << "a NaN key time was read";
    } catch (const FormatException& e) {
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test.
        EXPECT_EQ(std::string(e.what()).rfind("Anim/nan.anim: curves[0].curve.keys[1].time", 0), 0u)
            << e.what();
    }
}

// Records in Awake whether the required Animation can already be found, which shows that it was
// added before this component woke.
struct NeedsPlayer : Behaviour {
    using RequiredComponents = RequireComponent<Animation>;
    bool sawPlayer = false;
    void Awake() override { sawPlayer = static_cast<bool>(GetComponent<Animation>()); }
};

TEST(RequireComponent, AddsTheRequiredComponentFirstAndOnlyOnce) {
    Player engine;
    auto go = GameObject::Create("Go");
    auto first = go->AddComponent<NeedsPlayer>();
    // The second component finds the Animation added for the first, so the count stays at one.
    go->AddComponent<NeedsPlayer>();
    EXPECT_TRUE(first->sawPlayer);
    EXPECT_EQ(go->GetComponents<Animation>().size(), 1u);
}

// Listeners are found by the name registered here. The log pointer is read only when "Hit" runs,
// so it may be set after the component is added.
struct Target : Behaviour {
    std::string* log = nullptr;
    void Awake() override {
        RegisterMethod("Hit", [this] { *log += GetName() + ";"; });
        RegisterMethod("Fail", [] { throw std::runtime_error("listener failed"); });
    }
};

TEST(PersistentEvent, PersistedListenersFirstSkipsDestroyedAndPassesErrorsOn) {
    Player engine;
    std::string log;
    auto a = GameObject::Create("A")->AddComponent<Target>();
    auto b = GameObject::Create("B")->AddComponent<Target>();
    a->log = b->log = &log;
    // Registering a name again does not add a second call: each target logs once per Invoke.
    a->RegisterMethod("Hit", [&] { log += "A;"; });
    b->RegisterMethod("Hit", [&] { log += "B;"; });
    PersistentEvent event;
    event.listeners = {{a, "Hit"}, {b, "Hit"}};
    const auto id = event.AddListener([&] { log += "run;"; });
    event.Invoke();
    EXPECT_EQ(log, "A;B;run;");
    // The event keeps its entry for the destroyed target; Invoke has to pass over it and still
    // reach B.
    Object::DestroyImmediate(&a->GetGameObject());
    event.RemoveListener(id);
    log.clear();
    event.Invoke();
    EXPECT_EQ(log, "B;");
    // The exception thrown by a listener leaves Invoke and reaches its caller.
    event.listeners.push_back({b, "Fail"});
    EXPECT_THROW(event.Invoke(), std::runtime_error);
}

} // namespace
