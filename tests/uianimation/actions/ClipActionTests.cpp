// The callback and legacy clip actions, played by a runner in the real frame loop at 0.25 s per
// frame over the engine's clip player.
#include "platform/engine/Player.h"
#include "platform/engine/Time.h"
#include "platform/engine/serial/Instantiate.h"
#include "platform/engine/serial/TypeRegistry.h"
#include "src/uianimation/actions/ActionRunner.h"
#include "src/uianimation/actions/CallbackAction.h"
#include "src/uianimation/actions/LegacyAnimationAction.h"
#include "src/uianimation/actions/LegacyAnimationSequenceAction.h"
#include "tests/support/LogCapture.h"
#include "tests/support/SceneBuilding.h"

#include <gtest/gtest.h>

using namespace UIAnimation::Actions;
using engine::AnimationClip;
using engine::GameObject;
using engine::ObjectPtr;

namespace {

// Checks actions that play animation clips or call listeners, mostly by reading clip states and
// counters after a known number of 0.25 s frames. Clip makes an asset whose single linear curve
// ends at `length`, which gives the clip that duration. Runner chains ready-made actions into a
// graph in memory and counts finished events, while some tests call Prepare, OnStep or
// FinalizeAction directly to look at one action alone. Run makes the first step itself, so the
// n-th frame after it is step n, which reads the time n * 0.25 s.
ObjectPtr<AnimationClip> Clip(const char* name, float length) {
    auto clip = engine::Object::CreateAsset<AnimationClip>(name);
    clip->AddCurve("", "localPosition.x", engine::AnimationCurve::Linear(0, 0, length, 1));
    return clip;
}

struct ClipActionTest : ::testing::Test {
    ObjectPtr<ActionRunner> Runner(std::initializer_list<IAction*> chain) {
        auto runner = GameObject::Create("Runner")->AddComponent<ActionRunner>();
        ActionEntryContainer graph;
        ActionEntry* last = nullptr;
        for (IAction* action : chain) {
            ActionEntry entry;
            entry.SetPrimaryAction(ObjectPtr<IAction>(action));
            // `last` points to the entry stored in the graph, not to the local one, which is gone
            // after each round. It is not used again once the graph has been moved into the
            // runner.
            last = last == nullptr ? &graph.AddEntry(entry) : &graph.AppendEntryTo(entry, *last);
        }
        runner->SetEntryContainer(std::move(graph));
        // The runner was created without any entries, so it is initialised again now that the
        // graph is in place, before anything is played.
        runner->ReInitialize();
        runner->OnFinishedAllActionsEvent().Subscribe([this] { ++finished; });
        // A first frame, so that steps made inside Run see the frame time of 0.25 s.
        Frames(1);
        return runner;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            player.Step(0.25f);
        }
    }
    engine::Player player;
    // Counts over the runner's whole life and is not cleared between passes, so the tests compare
    // running totals.
    int finished = 0;
};

TEST_F(ClipActionTest, ClipStartsAtItsStartOrEndBySpeed) {
    struct Row {
        float speed;
        float startTime;
    };
    // The clip is 2 s long. A positive speed starts it at 0 and a negative one at its end, 2;
    // speed 0 is treated like a negative one and also starts at 2.
    for (const Row row : {Row{1, 0}, Row{-1, 2}, Row{0, 2}}) {
        auto go = GameObject::Create("Clip");
        // On an active object the action would wake as soon as it is added, before its clip is
        // set, and an action without a clip logs an error then. Inactive, it wakes only at
        // SetActive(true), with its clip and speed in place.
        go->SetActive(false);
        auto action = go->AddComponent<LegacyAnimationAction>();
        action->SetClip(Clip("walk", 2));
        action->SetSpeed(row.speed);
        go->SetActive(true);
        action->Prepare();
        auto* state = action->AnimationComponent()->GetState("walk");
        ASSERT_NE(state, nullptr);
        EXPECT_FLOAT_EQ(state->time, row.startTime) << row.speed;
        EXPECT_FLOAT_EQ(state->speed, row.speed);
        EXPECT_TRUE(action->AnimationComponent()->IsPlaying("walk"));
    }
}

TEST_F(ClipActionTest, PauseFreezesTheClipAndResumeGoesOn) {
    auto go = GameObject::Create("Clip");
    go->SetActive(false);
    auto action = go->AddComponent<LegacyAnimationAction>();
    action->SetClip(Clip("walk", 1));
    go->SetActive(true);
    auto runner = Runner({action.Get()});
    runner->Run();
    Frames(2);
    auto* state = action->AnimationComponent()->GetState("walk");
    const float before = state->time;
    runner->Pause();
    Frames(3);
    EXPECT_EQ(state->speed, 0.0f);
    // Had the speed dropped to 0 only after the clip was advanced in the first paused frame, the
    // time would be 0.25 s further on.
    EXPECT_FLOAT_EQ(state->time, before);
    runner->Run();
    // Eight frames are 2 s, more than what is left of the 1 s clip, so the clip runs out and the
    // action is done only if its speed came back from 0.
    Frames(8);
    EXPECT_EQ(finished, 1);
    EXPECT_TRUE(action->IsDone());
}

TEST_F(ClipActionTest, DelayLongerThanTheClipFinishesInTheFirstStepAfterIt) {
    auto go = GameObject::Create("Clip");
    go->SetActive(false);
    auto action = go->AddComponent<LegacyAnimationAction>();
    action->SetClip(Clip("blink", 0.5f));
    action->SetDelaySeconds(1.0f);
    go->SetActive(true);
    auto runner = Runner({action.Get()});
    for (int pass = 0; pass < 2; ++pass) {
        const int start = engine::Time::FrameCount();
        runner->Run();
        // Stays at -1 if the action is not done within ten frames. In the second pass it also
        // shows that Run clears the done state of the first, which would otherwise be found after
        // one frame and give 1.
        int doneAt = -1;
        for (int i = 0; i < 10 && doneAt < 0; ++i) {
            Frames(1);
            if (action->IsDone()) {
                doneAt = engine::Time::FrameCount() - start;
            }
        }
        // Steps 0..3 count the delay (1 s); step 4 finds the clip long stopped.
        EXPECT_EQ(doneAt, 4) << "pass " << pass;
    }
}

// The player destroyed and another added: the action plays the clip's state on the new player (the
// old player's states went with it).
TEST_F(ClipActionTest, ReplacedPlayerIsPlayedThroughItsOwnState) {
    auto go = GameObject::Create("Clip");
    go->SetActive(false);
    auto action = go->AddComponent<LegacyAnimationAction>();
    auto clip = Clip("walk", 1);
    action->SetClip(clip);
    action->SetSpeed(-1);
    go->SetActive(true);
    action->Prepare();
    // Lets the action work with the old player's state before that player is destroyed. Anything
    // it kept from here must not be used after the replacement.
    action->OnStep(0.25f, false);
    engine::Object::DestroyImmediate(go->GetComponent<engine::Animation>());
    auto replacement = go->AddComponent<engine::Animation>();
    // Added under the name by which the test reads the state from the new player.
    replacement->AddClip(clip, "walk");
    Frames(1); // the old player is freed at the end of the frame

    action->Prepare();
    // No frame is played between Prepare and this paused step, so the time checked below is still
    // the start time: the end of the 1 s clip.
    action->OnStep(0.25f, true);
    const engine::AnimationState* state = replacement->GetState("walk");
    ASSERT_NE(state, nullptr);
    EXPECT_EQ(action->AnimationComponent(), replacement.Get());
    EXPECT_FLOAT_EQ(state->time, 1.0f); // started at its end, for the negative speed
    EXPECT_EQ(state->speed, 0.0f);      // the paused step froze it
    EXPECT_TRUE(replacement->IsPlaying("walk"));
}

TEST_F(ClipActionTest, MissingClipIsAnErrorAtCreation) {
    testsupport::LogCapture log;
    // The object is active, so the action wakes inside AddComponent, with no chance to set a clip
    // first. The complaint may come as an exception or as an error line, and both are searched;
    // creation itself goes through, and only Prepare throws to its caller.
    auto action = GameObject::Create("NoClip")->AddComponent<LegacyAnimationAction>();
    bool logged = false;
    for (const auto& text : log.Texts(engine::LogType::Exception)) {
        logged |= text.find("No LegacyAnimation is assigned for LegacyAnimationAction") !=
                  std::string::npos;
    }
    for (const auto& text : log.Texts(engine::LogType::Error)) {
        logged |= text.find("No LegacyAnimation is assigned for LegacyAnimationAction") !=
                  std::string::npos;
    }
    EXPECT_TRUE(logged);
    EXPECT_THROW(action->Prepare(), engine::NullReferenceException);
}

TEST_F(ClipActionTest, SequenceSwitchesAtItsTimesAndFinishesAtTheTotal) {
    auto go = GameObject::Create("Dancer");
    auto sequence = go->AddComponent<LegacyAnimationSequenceAction>();
    LegacyAnimationSequenceMember a, b, c;
    a.SetClip(Clip("a", 1));
    a.SetPlayFor(0.5f);
    a.SetCrossFadeLength(0.5f);
    b.SetClip(Clip("b", 2)); // playFor -1: the whole clip
    b.SetCrossFadeLength(0.25f);
    c.SetClip(Clip("c", 1));
    sequence->Members() = {a, b, c};
    // 0.5 for the part of a, 2 for the whole of b and 1 for the whole of c. The cross-fades
    // overlap the clips and add nothing. The switches therefore fall at 0.5 and 2.5, and the end
    // at 3.5.
    EXPECT_FLOAT_EQ(sequence->TotalLength(), 3.5f);
    auto runner = Runner({sequence.Get()});
    runner->Run();
    auto& clips = *sequence->AnimationComponent();
    EXPECT_TRUE(clips.IsPlaying("a"));
    Frames(2); // time 0.5 read in this step: fade to b over 0.5 s

    EXPECT_TRUE(clips.IsPlaying("b"));
    // One 0.25 s step of a 0.5 s fade gives half the weight. The fade length is the one set on a,
    // the member being left, not the 0.25 set on b.
    EXPECT_FLOAT_EQ(clips.GetState("b")->weight, 0.5f); // one animation step into the fade
    Frames(8);                                          // time 2.5: fade to c
    EXPECT_TRUE(clips.IsPlaying("c"));
    float cAtDone = -1;
    // Reads c inside the done event. Since the fade at 2.5, three animation steps have brought c
    // only to 0.75, so the expected 1 means that the sequence puts its last clip at the end before
    // it raises the event.
    sequence->OnActionDone().Subscribe([&] { cAtDone = clips.GetState("c")->NormalizedTime(); });
    Frames(2);
    EXPECT_EQ(finished, 0);
    Frames(1); // step 13 reads 3.25 and its advance reaches the total: done
    EXPECT_EQ(finished, 1);
    EXPECT_FLOAT_EQ(cAtDone, 1.0f);

    // Without c the sum would be 2.5, so a changed member list does not change a total that has
    // already been asked for. An empty list is still noticed by Prepare, which throws.
    sequence->Members().pop_back(); // keeps the total computed once
    EXPECT_FLOAT_EQ(sequence->TotalLength(), 3.5f);
    sequence->Members().clear();
    EXPECT_THROW(sequence->Prepare(), engine::InvalidOperationException);
}

// A sequence whose total length is 0 is done as soon as it is prepared; its runner still finishes.
TEST_F(ClipActionTest, SequenceOfNoLengthFinishesItsRunner) {
    auto go = GameObject::Create("Clip");
    auto sequence = go->AddComponent<LegacyAnimationSequenceAction>();
    LegacyAnimationSequenceMember member;
    member.SetClip(engine::Object::CreateAsset<AnimationClip>("still")); // no keys: length 0
    sequence->Members().push_back(member);
    auto runner = Runner({sequence.Get()});
    ASSERT_TRUE(runner->Run());
    // The member's play time is left at its default, the whole clip, so the total is 0 and no step
    // is needed. The frames show that the event is not raised a second time.
    Frames(2);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(runner->Status(), ActionRunner::RunnerStatus::Stop);
}

TEST_F(ClipActionTest, SequenceResetStopsEveryClipOfItsPlayer) {
    auto go = GameObject::Create("Shared");
    go->SetActive(false);
    auto clipAction = go->AddComponent<LegacyAnimationAction>();
    clipAction->SetClip(Clip("wave", 5));
    auto sequence = go->AddComponent<LegacyAnimationSequenceAction>();
    LegacyAnimationSequenceMember m;
    m.SetClip(Clip("step", 1));
    sequence->Members() = {m};
    go->SetActive(true);
    clipAction->Prepare();
    EXPECT_TRUE(clipAction->AnimationComponent()->IsPlaying("wave"));
    // Both actions sit on one object and share its player. The sequence was never prepared and
    // "wave" is not among its members, yet the reset stops it: actions sharing a player are not
    // independent of each other.
    sequence->ResetStatus();
    EXPECT_FALSE(clipAction->AnimationComponent()->IsPlaying("wave"));
}

struct Listener : engine::Behaviour {
    int calls = 0;
    void Awake() override {
        // Makes the method callable by its name, which is how a listener stored as a target and a
        // method name finds it.
        RegisterMethod("OnCalled", [this] { ++calls; });
    }
};
} // namespace
FLOORGLOW_REGISTER_COMPONENT(Listener, "ClipActionTestListener")
namespace {

TEST_F(ClipActionTest, CallbackCallsOnceAfterItsDelayAndAgainWhenFastForwarded) {
    auto root = GameObject::Create("Window");
    auto listener = root->AddComponent<Listener>();
    auto callback = testsupport::Child("Call", root)->AddComponent<CallbackAction>();
    EXPECT_EQ(callback->MyType(), IAction::ActionType::Callback);
    // A stored listener, kept in the list as target and name, beside the runtime one added below
    // as a plain function. Each call has to reach both.
    callback->Callback().listeners.push_back({listener, "OnCalled"});
    int runtime = 0;
    callback->Callback().AddListener([&] { ++runtime; });

    auto runner = Runner({callback.Get()});
    runner->Run(); // delay 0: called in its first step, inside Run
    EXPECT_EQ(listener->calls, 1);
    EXPECT_EQ(runtime, 1);
    EXPECT_EQ(finished, 1);
    runner->FastForward(); // called again
    EXPECT_EQ(listener->calls, 2);
    EXPECT_EQ(finished, 2);

    // Paused from the start: nothing until resumed.
    runner->Run();
    runner->Stop();
    runner->Run();
    runner->Pause();
    callback->Prepare();
    Frames(3);
    // The two Runs above each called the listener again, so from here on the calls are compared
    // with this reading and not with fixed totals.
    const int before = listener->calls;
    Frames(2);
    EXPECT_EQ(listener->calls, before);
    runner->Run();
    Frames(1);
    EXPECT_EQ(listener->calls, before + 1);

    // A copy's listeners target the copy.
    auto copy = engine::Instantiate(root);
    auto copyCallback = copy->GetComponentInChildren<CallbackAction>();
    ASSERT_TRUE(copyCallback);
    ASSERT_EQ(copyCallback->Callback().listeners.size(), 1u);
    auto target = copyCallback->Callback().listeners[0].target;
    EXPECT_EQ(&target->GetGameObject(), copy.Get());
    copyCallback->FinalizeAction(true);
    // The count is 1 although the original's listener has been called several times: the copy
    // starts from 0 and receives only its own call.
    EXPECT_EQ(copy->GetComponent<Listener>()->calls, 1);
}

} // namespace
