// The action runner over graphs read from scene files and played by the real frame loop at a
// fixed frame time of 0.25 s: hand-over timing, parallel blocks, looping blocks, repeated passes,
// the controls, template copies and damaged graphs.
#include "platform/engine/Player.h"
#include "platform/engine/Time.h"
#include "platform/engine/serial/Instantiate.h"
#include "platform/engine/serial/TypeRegistry.h"
#include "tests/support/LogCapture.h"
#include "tests/uianimation/actions/GraphScene.h"

#include <functional>

// Plays small action graphs frame by frame and compares what their actions did with text such as
// "A[0-2] B[3-5]". A test fills a GraphScene, Load reads it from a scene file, and Run makes the
// first step at once, which counts as frame 0; player.Step supplies the later ones. RecordingTween
// actions leave entries in Trace, and Summary(base, from) turns those added since `from` into
// text, with frames counted from `base`. A range left open, as in "A[0-", belongs to an action
// that has stepped but not ended. Tests therefore set `base` just before Run.
FLOORGLOW_REGISTER_COMPONENT(uianimationtest::RecordingTween, "RecordingTween")

using UIAnimation::Actions::ActionEntry;
using UIAnimation::Actions::ActionRunner;
using uianimationtest::Finalized;
using uianimationtest::GraphScene;
using uianimationtest::RecordingTween;
using uianimationtest::Summary;
using uianimationtest::Trace;
using Status = ActionRunner::RunnerStatus;

namespace {

struct RunnerTest : ::testing::Test {
    // Trace() is reached through a free function and outlives the fixture, so entries of an
    // earlier test would show up in this one's summaries if it were not emptied here.
    RunnerTest() { Trace().clear(); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            player.Step(0.25f);
        }
    }
    // Subscribes before the first frame, so that no finished event is missed, then plays one frame
    // to get the runner's Start behind it. The handler reads `base` when the event is raised, not
    // when it is subscribed: a test that sets `base` after Load still gets frame numbers relative
    // to its own Run.
    engine::ObjectPtr<ActionRunner> Load(const GraphScene& graph) {
        auto loaded = graph.Load(folder);
        loaded->OnFinishedAllActionsEvent().Subscribe(
            [this] { finishedAt.push_back(engine::Time::FrameCount() - base); });
        player.Step(0.25f); // Start
        return loaded;
    }
    // Runs a pass (between frames, as game logic outside the frame would) until the finished
    // event, at most `limit` frames; returns the pass's summary.
    std::string Pass(ActionRunner& r, int limit = 40) {
        // An event left from the previous pass would end the loop below before its first frame.
        // `from` likewise leaves the earlier pass's steps out of the summary.
        finishedAt.clear();
        const std::size_t from = Trace().size();
        // Has to be read before Run, because Run itself makes the first steps and may already
        // raise the finished event, whose handler subtracts `base`.
        base = engine::Time::FrameCount();
        EXPECT_TRUE(r.Run());
        // A pass that never finishes leaves the loop after `limit` frames with the runner still in
        // Play, so the status check below reports it instead of the test hanging.
        for (int i = 0; i < limit && finishedAt.empty(); ++i) {
            Frames(1);
        }
        EXPECT_EQ(r.Status(), Status::Stop);
        return Summary(base, from);
    }

    engine::Player player;
    testsupport::TempFolder folder;
    // One entry for each finished event, as a frame number relative to `base`. Comparing the whole
    // vector checks both when the event came and that it came only once.
    std::vector<int> finishedAt;
    int base = 0;
};

struct PassCase {
    const char* name;
    std::function<void(GraphScene&)> build;
    std::string expected;
    int finishedAt;
};

class RunnerPasses : public RunnerTest, public ::testing::WithParamInterface<PassCase> {};

// Runs the same runner twice over the same graph. The second pass begins with actions that are
// still done from the first, so equal summaries show that a pass depends on nothing the previous
// one left behind.
TEST_P(RunnerPasses, EachPassPlaysTheSameFrames) {
    GraphScene graph;
    GetParam().build(graph);
    auto runner = Load(graph);
    for (int pass = 0; pass < 2; ++pass) {
        EXPECT_EQ(Pass(*runner), GetParam().expected) << "pass " << pass;
        EXPECT_EQ(finishedAt, std::vector<int>{GetParam().finishedAt}) << "pass " << pass;
        // Idle frames move the frame count on between the passes, so the second pass can only give
        // the same numbers if they are counted from its own Run.
        Frames(2);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Graphs, RunnerPasses,
    ::testing::Values(PassCase{"chain",
                               [](GraphScene& g) {
                                   // At 0.25 s a frame, a tween of 0.5 s takes three steps, at
                                   // times 0, 0.25 and 0.5: frames 0, 1 and 2. The next entry
                                   // starts in the frame after the last step, so B has frames 3 to
                                   // 5, and the finished event comes in frame 5, together with B's
                                   // last step.
                                   g.Action(g.Entry(0)["id"], g.Tween("A", 0.5f));
                                   g.Entry(1);
                                   g.Action(1, g.Tween("B", 0.5f));
                                   g.Link(0, 1);
                               },
                               "A[0-2] B[3-5]", 5},
                      PassCase{"block then next",
                               [](GraphScene& g) {
                                   g.Block(0);
                                   for (int id : {1, 2, 3, 4}) {
                                       g.Entry(id);
                                   }
                                   g.Action(1, g.Tween("C1", 0.25f));
                                   g.Action(2, g.Tween("C2a", 0.25f));
                                   g.Action(3, g.Tween("C2b", 1.0f));
                                   g.Action(4, g.Tween("N", 0.25f));
                                   // Children 1 and 2 start together in frame 0. Entry 3 is not a
                                   // child itself but hangs on child 2 by a link, and the block
                                   // still waits for it: C2b needs five steps for 1.0 s, frames 2
                                   // to 6, so N starts in frame 7 although C1 was done in frame 1.
                                   g.Child(0, 1);
                                   g.Child(0, 2);
                                   g.Link(2, 3);
                                   g.Link(0, 4);
                               },
                               // The second pass must wait for C2b again, though C2b is still done
                               // from the first one.
                               "C1[0-1] C2a[0-1] C2b[2-6] N[7-8]", 8},
                      PassCase{"empty block",
                               [](GraphScene& g) {
                                   // A block with nothing to wait for takes no frame of its own: N
                                   // is stepped in frame 0, inside Run.
                                   g.Block(0);
                                   g.Entry(1);
                                   g.Action(1, g.Tween("N", 0.25f));
                                   g.Link(0, 1);
                               },
                               "N[0-1]", 1},
                      PassCase{"entry without action",
                               [](GraphScene& g) {
                                   g.Entry(0);
                                   g.Entry(1);
                                   g.Entry(2);
                                   g.Action(0, g.Tween("A", 0.5f));
                                   g.Action(2, g.Tween("B", 0.5f));
                                   // The middle entry costs no frame either. B starts in frame 3,
                                   // just as it does in the plain chain where A links to it
                                   // directly.
                                   g.Link(0, 1);
                                   g.Link(1, 2);
                               },
                               "A[0-2] B[3-5]", 5},
                      PassCase{"nested block ending a child chain",
                               [](GraphScene& g) {
                                   g.Block(0);
                                   g.Entry(1);
                                   g.Action(1, g.Tween("H", 0.25f));
                                   g.Child(0, 1);
                                   g.Block(2);
                                   g.Link(1, 2);
                                   g.Entry(3);
                                   g.Action(3, g.Tween("I", 1.0f));
                                   g.Child(2, 3);
                                   g.Entry(4);
                                   g.Action(4, g.Tween("N", 0.25f));
                                   g.Link(0, 4);
                               },
                               // The inner block counts as finished only once its own child has.
                               "H[0-1] I[2-6] N[7-8]", 8},
                      // A clamp tween of negative duration is done as soon as it is prepared: it
                      // is never stepped, and counts as finished as it is reached.
                      PassCase{"action done at its start",
                               [](GraphScene& g) {
                                   g.Entry(0);
                                   g.Entry(1);
                                   g.Action(0, g.Tween("A", -1.0f));
                                   g.Action(1, g.Tween("B", 0.25f));
                                   g.Link(0, 1);
                               },
                               "B[0-1]", 1},
                      PassCase{"block child done at its start",
                               [](GraphScene& g) {
                                   g.Block(0);
                                   for (int id : {1, 2, 3}) {
                                       g.Entry(id);
                                   }
                                   g.Action(1, g.Tween("C1", -1.0f));
                                   g.Action(2, g.Tween("C2", 0.25f));
                                   g.Action(3, g.Tween("N", 0.25f));
                                   // C1 is done before it is ever stepped, and the block has to
                                   // count it all the same. If it did not, the block would go on
                                   // waiting after C2 ends in frame 1 and N would not start in
                                   // frame 2.
                                   g.Child(0, 1);
                                   g.Child(0, 2);
                                   g.Link(0, 3);
                               },
                               "C2[0-1] N[2-3]", 3}),
    [](const auto& info) {
        // GoogleTest accepts only letters, digits and underscores in the name of a parameterised
        // test, so the spaces in the case names are replaced.
        std::string name = info.param.name;
        for (char& ch : name) {
            if (ch == ' ') {
                ch = '_';
            }
        }
        return name;
    });

TEST_F(RunnerTest, LoopingBlockReplaysAFrameAfterItsChildrenFinish) {
    GraphScene graph;
    // L2, the longer child, ends in frame 2; frame 3 passes without a step and both children start
    // again in frame 4. The finished event comes with each round, in frames 2 and 6. The runner
    // reads Stop after frame 7, although the block would begin its third round in frame 8.
    graph.Block(0, /*loop=*/true);
    graph.Entry(1);
    graph.Entry(2);
    graph.Action(1, graph.Tween("L1", 0.25f));
    graph.Action(2, graph.Tween("L2", 0.5f));
    graph.Child(0, 1);
    graph.Child(0, 2);
    auto runner = Load(graph);
    base = engine::Time::FrameCount();
    ASSERT_TRUE(runner->Run());
    Frames(7);
    EXPECT_EQ(Summary(base), "L1[0-1,4-5] L2[0-2,4-6]");
    EXPECT_EQ(finishedAt, (std::vector<int>{2, 6}));
    EXPECT_EQ(runner->Status(), Status::Stop);

    // A new pass from Stop replaces the replaying routines instead of adding a second set.
    const std::size_t from = Trace().size();
    // This Run falls in frame 7 of the first count. Had the old routines lived on, they would have
    // stepped L1 and L2 again one frame later, in frame 1 of the new count, and the ranges below
    // would not come out as a clean first round.
    base = engine::Time::FrameCount();
    ASSERT_TRUE(runner->Run());
    Frames(4);
    EXPECT_EQ(Summary(base, from), "L1[0-1,4-] L2[0-2,4-]");
}

TEST_F(RunnerTest, LoopingBlockWithNextHandsOverOncePerPass) {
    GraphScene graph;
    graph.Block(0, /*loop=*/true);
    graph.Entry(1);
    graph.Entry(2);
    graph.Action(1, graph.Tween("L", 0.25f));
    graph.Action(2, graph.Tween("N", 1.0f));
    graph.Child(0, 1);
    // L ends in frame 1, so N starts in frame 2 while the block waits to replay from frame 3. The
    // block's later rounds end in frames 4 and 7; a hand-over in each would show as further ranges
    // of N, the last from frame 8, but N[2-6] stays the only one.
    graph.Link(0, 2);
    auto runner = Load(graph);
    base = engine::Time::FrameCount();
    ASSERT_TRUE(runner->Run());
    Frames(9);
    EXPECT_EQ(Summary(base), "L[0-1,3-4,6-7,9-] N[2-6]");
}

TEST_F(RunnerTest, RunFailsOnEmptyGraphOrInactiveObject) {
    GraphScene empty;
    auto runner = Load(empty);
    EXPECT_FALSE(runner->Run());
    EXPECT_EQ(runner->Status(), Status::Stop);

    GraphScene one;
    one.Entry(0);
    one.Action(0, one.Tween("A", 0.5f));
    auto other = Load(one);
    base = engine::Time::FrameCount();
    // Deactivating makes Run return false without a step. Reactivating in the same frame is enough
    // for the next Run to succeed, and the single open range of A, starting at 0, shows that
    // neither the refused Run nor the repeated one left a step of its own.
    other->GetGameObject().SetActive(false);
    EXPECT_FALSE(other->Run());
    other->GetGameObject().SetActive(true);
    EXPECT_TRUE(other->Run());
    EXPECT_TRUE(other->Run()); // while playing: nothing changes
    EXPECT_EQ(Summary(base), "A[0-]");
}

// One way of interfering with a chain of two 0.5 s tweens while A is still a step short of its
// end. The fields tell similar controls apart: Stop raises no finished event and resets A, Abort
// raises the event without a reset, and FastForward does both and finalises A and B as well.
struct ControlCase {
    const char* name;
    std::function<void(ActionRunner&)> control; // after two frames of A (steps at 0 and 1)
    Status status;                              // right after the control
    int events;                                 // finished events by the end
    std::string summary;                        // after 8 more frames
    std::string finalized;
    int resetsOfA;
};

class RunnerControls : public RunnerTest, public ::testing::WithParamInterface<ControlCase> {};

TEST_P(RunnerControls, MidChain) {
    const ControlCase& c = GetParam();
    GraphScene graph;
    graph.Entry(0);
    graph.Entry(1);
    graph.Action(0, graph.Tween("A", 0.5f));
    graph.Action(1, graph.Tween("B", 0.5f));
    graph.Link(0, 1);
    auto runner = Load(graph);
    base = engine::Time::FrameCount();
    ASSERT_TRUE(runner->Run());
    Frames(1);
    // Called between frames 1 and 2. A has been stepped at 0 and 0.25 and would end in the next
    // frame, so any step made after the control would close the range "A[0-".
    c.control(*runner);
    EXPECT_EQ(runner->Status(), c.status);
    Frames(8);
    EXPECT_EQ(Summary(base), c.summary);
    EXPECT_EQ(static_cast<int>(finishedAt.size()), c.events);
    EXPECT_EQ(Finalized(), c.finalized);
    auto a = runner->EntryContainer().GetEntry(0)->PrimaryActionRef().template As<RecordingTween>();
    EXPECT_EQ(a->resets, c.resetsOfA);
}

INSTANTIATE_TEST_SUITE_P(
    Controls, RunnerControls,
    ::testing::Values(
        ControlCase{"PauseThenRun",
                    [](ActionRunner& r) {
                        r.Pause();
                        r.Run(); // does not restart: the next step goes on at 0.5
                        r.Pause();
                    },
                    Status::Pause, 0, "A[0-]", "", 0},
        ControlCase{"Stop", [](ActionRunner& r) { r.Stop(); }, Status::Stop, 0, "A[0-]", "", 1},
        ControlCase{"Abort", [](ActionRunner& r) { r.Abort(); }, Status::Stop, 1, "A[0-]", "", 0},
        ControlCase{"FastForward", [](ActionRunner& r) { r.FastForward(); }, Status::Stop, 1,
                    "A[0-1] B[1-1]", "A B", 1},
        ControlCase{"DisableOnly", [](ActionRunner& r) { r.SetEnabled(false); }, Status::Play, 0,
                    "A[0-]", "", 0},
        ControlCase{"DisableFastForwards",
                    [](ActionRunner& r) {
                        // The flag has to be set before the runner is disabled, as it is the
                        // disabling that looks at it. The expected values then equal those of a
                        // direct FastForward, while without the flag the runner just stays in
                        // Play.
                        r.SetFastforwardOnDisable(true);
                        r.SetEnabled(false);
                    },
                    Status::Stop, 1, "A[0-1] B[1-1]", "A B", 1},
        ControlCase{"FinishedHandlerRuns",
                    [](ActionRunner& r) {
                        auto self = engine::ObjectPtr<ActionRunner>(&r);
                        // Limits the restart to the first finish, as otherwise each pass would
                        // start another. The flag is shared through a pointer because the lambda
                        // is stored by value and outlives this function.
                        auto once = std::make_shared<bool>(false);
                        r.OnFinishedAllActionsEvent().Subscribe([self, once] {
                            if (!*once) {
                                *once = true;
                                // B ends in frame 5, so A's second range starts in frame 5 too, as
                                // a Run outside the loop would give it frame 0. B follows in frame
                                // 8 and is still open after frame 9, the last one played, which is
                                // why only one event is counted.
                                EXPECT_TRUE(self->Run());
                            }
                        });
                    },
                    // The handler's Run starts the next pass at once, inside B's last step.
                    Status::Play, 1, "A[0-2,5-7] B[3-5,8-]", "", 0},
        ControlCase{"FinishedHandlerStops",
                    [](ActionRunner& r) {
                        auto self = engine::ObjectPtr<ActionRunner>(&r);
                        // Stop is called while the finished event is still being raised. It still
                        // resets A, hence the one reset expected, and brings no second event.
                        r.OnFinishedAllActionsEvent().Subscribe([self] { self->Stop(); });
                    },
                    Status::Play, 1, "A[0-2] B[3-5]", "", 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RunnerTest, PausedRunnerHoldsThenGoesOn) {
    GraphScene graph;
    graph.Entry(0);
    graph.Action(0, graph.Tween("A", 0.5f));
    auto runner = Load(graph);
    base = engine::Time::FrameCount();
    runner->Run();
    runner->Pause();
    Frames(3);
    EXPECT_EQ(Summary(base), "A[0-]");
    // Going on from Pause makes no step inside Run, unlike a start from Stop. That puts the second
    // step in frame 4, not in frame 3, the frame of this call.
    runner->Run();
    Frames(3);
    // A range gives only the first and the last frame, so the three paused frames in between do
    // not show in it.
    EXPECT_EQ(Summary(base), "A[0-5]"); // steps at 0, 4 and 5: three running steps in all
    EXPECT_EQ(finishedAt, std::vector<int>{5});
}

TEST_F(RunnerTest, DisabledRunnerKeepsPlayUntilStop) {
    GraphScene graph;
    graph.Entry(0);
    graph.Action(0, graph.Tween("A", 0.5f));
    auto runner = Load(graph);
    runner->Run();
    runner->SetEnabled(false);
    // Disabling ended the routines but left the status at Play, and enabling does not bring them
    // back. Run therefore takes the runner for a playing one, returns true and starts nothing,
    // which the empty summary confirms; only Stop makes a new start possible.
    runner->SetEnabled(true);
    EXPECT_TRUE(runner->Run());
    const std::size_t from = Trace().size();
    Frames(3);
    EXPECT_EQ(Summary(base, from), "");
    runner->Stop();
    EXPECT_TRUE(runner->Run());
    Frames(3);
    // `base` was not set to the frame of this Run, so the frame numbers are of no use and only the
    // name of the stepped action is compared.
    EXPECT_EQ(Summary(base, from).substr(0, 2), "A[");
}

TEST_F(RunnerTest, FastForwardFinalisesInPlayOrderAndRaisesOnceOnTheLast) {
    GraphScene graph;
    graph.Block(0);
    for (int id : {1, 2, 3}) {
        graph.Entry(id);
    }
    graph.Action(1, graph.Tween("A", 1));
    graph.Action(2, graph.Tween("B", 1));
    graph.Action(3, graph.Tween("C", 1));
    graph.Child(0, 1);
    graph.Link(1, 2);
    graph.Link(0, 3);
    auto runner = Load(graph);
    auto c = runner->EntryContainer().GetEntry(3)->PrimaryActionRef().template As<RecordingTween>();
    // Starts at -1 so that an event that never comes differs from one raised before C was
    // finalised, which would leave 0. The expected 1 means the event waits for the last action's
    // finalisation.
    int finalizedAtEvent = -1;
    runner->OnFinishedAllActionsEvent().Subscribe([&] { finalizedAtEvent = c->finalizes; });
    // The order is that of play: down the block's child chain first, A then B, and only then the
    // block's next entry, C.
    runner->FastForward(); // from Stop: nothing played yet
    EXPECT_EQ(Finalized(), "A B C");
    EXPECT_EQ(finishedAt.size(), 1u);
    EXPECT_EQ(finalizedAtEvent, 1);
}

TEST_F(RunnerTest, ReInitializeCountsEachActionOnce) {
    GraphScene graph;
    for (int id : {0, 1, 2}) {
        graph.Entry(id);
    }
    graph.Action(0, graph.Tween("A", 0.25f));
    graph.Action(1, graph.Tween("B", 0.25f));
    graph.Action(2, graph.Tween("C", 0.25f));
    graph.Link(0, 1);
    graph.Link(1, 2);
    auto runner = Load(graph);
    // The runner was already initialised when it was loaded, so this makes three rounds over the
    // same actions. The count must stay 3, since the finish depends on it: if it grew with each
    // round, three finished actions would no longer be enough to raise the event.
    runner->ReInitialize();
    runner->ReInitialize();
    EXPECT_EQ(runner->NumOfExecutableActionEntry(), 3);
    EXPECT_EQ(Pass(*runner), "A[0-1] B[2-3] C[4-5]");
    EXPECT_EQ(finishedAt, std::vector<int>{5});
}

TEST_F(RunnerTest, LoopingTweenOrUnreachedActionNeverFinishesByItself) {
    struct Case {
        std::function<void(GraphScene&)> build;
        const char* played;
    };
    const Case cases[] = {
        {[](GraphScene& g) { // A, then a looping tween, which plays on and never reports done
             g.Entry(0);
             g.Entry(1);
             g.Action(0, g.Tween("A", 0.25f));
             g.Action(1, g.Tween("L", 0.25f, 1));
             g.Link(0, 1);
         },
         "A[0-1] L[2-]"},
        {[](GraphScene& g) { // A, and an action that is counted but that no chain reaches
             g.Entry(0);
             g.Entry(1);
             g.Action(0, g.Tween("A", 0.25f));
             g.Action(1, g.Tween("U", 0.25f));
         },
         "A[0-1]"},
    };
    for (const Case& c : cases) {
        GraphScene graph;
        c.build(graph);
        auto runner = Load(graph);
        // The previous case ended with an Abort, whose event would otherwise still be in the list.
        finishedAt.clear();
        const std::size_t from = Trace().size();
        base = engine::Time::FrameCount();
        runner->Run();
        Frames(6);
        EXPECT_EQ(Summary(base, from), c.played);
        EXPECT_TRUE(finishedAt.empty()) << c.played;
        EXPECT_EQ(runner->Status(), Status::Play);
        // In both cases Abort is what ends the pass, and it raises the event that the play itself
        // never brought.
        runner->Abort();
        EXPECT_EQ(finishedAt.size(), 1u);
        runner->Abort(); // in Stop: nothing
        EXPECT_EQ(finishedAt.size(), 1u);
        // Removes this case's objects before the next graph is loaded. The looping tween would
        // otherwise go on adding steps to the trace in the frames of the next case.
        engine::Object::DestroyImmediate(&runner->GetGameObject());
    }
}

// An action that throws ends its own routine (and so the chain behind it); the error is logged and
// the other chains play on, whether it throws in the step made when it starts or in a later one.
TEST_F(RunnerTest, ThrowingActionEndsOnlyItsOwnChain) {
    GraphScene graph;
    graph.Block(0);
    for (int id : {1, 2, 3, 4}) {
        graph.Entry(id);
    }
    graph.Action(1, graph.Tween("X", 0.5f));
    graph.Action(2, graph.Tween("Y", 0.25f));
    graph.Action(3, graph.Tween("Z", 0.5f));
    graph.Action(4, graph.Tween("W", 0.5f));
    graph.Child(0, 1);
    graph.Link(1, 2);
    graph.Child(0, 3);
    graph.Child(0, 4);
    auto runner = Load(graph);
    const auto tween = [&](int id) {
        return runner->EntryContainer().GetEntry(id)->PrimaryActionRef().As<RecordingTween>();
    };
    // The number counts steps from 0. X throws in its second step, made by the frame loop in frame
    // 1; W throws in its first, made inside Run, which must still return true and start the other
    // children.
    tween(1)->throwAtLerp = 1;
    tween(4)->throwAtLerp = 0;
    testsupport::LogCapture log;
    base = engine::Time::FrameCount();
    ASSERT_TRUE(runner->Run());
    Frames(5);
    // Y, linked behind X, never starts, and W is missing because it threw in its only step. Z
    // plays its three steps undisturbed. With X, Y and W unfinished the event cannot come, so the
    // runner stays in Play.
    EXPECT_EQ(Summary(base), "X[0-] Z[0-2]");
    EXPECT_EQ(log.Texts(engine::LogType::Exception).size(), 2u);
    EXPECT_TRUE(finishedAt.empty());
    EXPECT_EQ(runner->Status(), Status::Play);
}

// An entry that leaves the graph while its action plays, by a removal or by a graph assigned
// over the runner's, is stepped no more and hands over to nothing.
TEST_F(RunnerTest, EntryLeavingTheGraphMidPlayEndsItsRoutine) {
    for (const bool assign : {false, true}) {
        GraphScene graph;
        graph.Entry(0);
        graph.Entry(1);
        graph.Action(0, graph.Tween("A", 0.5f));
        graph.Action(1, graph.Tween("B", 0.5f));
        graph.Link(0, 1);
        auto runner = Load(graph);
        const std::size_t from = Trace().size();
        base = engine::Time::FrameCount();
        ASSERT_TRUE(runner->Run());
        // A has made two of its three steps here, so a single further one would close its range
        // and let B start in frame 3.
        Frames(1);
        if (assign) {
            // Replaces the whole container through the reference the runner gives out, without
            // telling the runner. The routine in progress has to notice by itself that its entry
            // is gone, just as after RemoveEntry.
            runner->EntryContainer() = UIAnimation::Actions::ActionEntryContainer();
        } else {
            runner->EntryContainer().RemoveEntry(0);
        }
        Frames(6);
        EXPECT_EQ(Summary(base, from), "A[0-]") << (assign ? "assigned" : "removed");
    }
}

TEST_F(RunnerTest, TemplateCopyPlaysItsOwnActions) {
    GraphScene graph;
    graph.Entry(0);
    graph.Entry(1);
    graph.Action(0, graph.Tween("A", 0.5f));
    graph.Action(1, graph.Tween("B", 0.5f));
    graph.Link(0, 1);
    auto original = Load(graph);
    auto copyObject =
        engine::Instantiate(engine::ObjectPtr<engine::GameObject>(&original->GetGameObject()));
    auto copy = copyObject->GetComponent<ActionRunner>();
    ASSERT_TRUE(copy);
    // The copy's entries must refer to the tweens under the copied object. The summary below could
    // not show a wrong reference, because the tweens of the original carry the same names and
    // would leave the same trace.
    for (int id : {0, 1}) {
        const auto* action = copy->EntryContainer().GetEntry(id)->PrimaryAction();
        ASSERT_NE(action, nullptr);
        EXPECT_TRUE(action->GetTransform().IsChildOf(copyObject->GetTransform()));
    }
    // Pass waits for `finishedAt`, and the subscription made in Load is on the original, so the
    // copy needs its own. The frame after it serves the copy as the one in Load serves a loaded
    // runner.
    copy->OnFinishedAllActionsEvent().Subscribe(
        [this] { finishedAt.push_back(engine::Time::FrameCount() - base); });
    Frames(1);
    EXPECT_EQ(Pass(*copy), "A[0-2] B[3-5]");
    EXPECT_EQ(original->Status(), Status::Stop);
}

TEST_F(RunnerTest, DestroyedRunnerIsNotCalledBackByItsActions) {
    GraphScene graph;
    graph.Entry(0);
    graph.Action(0, graph.Tween("A", 0.5f));
    auto runner = Load(graph);
    auto a = runner->EntryContainer().GetEntry(0)->PrimaryActionRef().template As<RecordingTween>();
    a->GetTransform().SetParent({}); // keep the action when the runner's object goes
    engine::Object::DestroyImmediate(&runner->GetGameObject());
    ASSERT_TRUE(a);
    EXPECT_EQ(a->OnActionDone().Count(), 0u);
    a->FinalizeAction(true); // would reach a destroyed runner if still subscribed
}

struct DamageCase {
    const char* name;
    std::function<void(GraphScene&)> build;
    std::string summary;
    const char* fault; // what the error line says of the link
};

class DamagedGraphs : public RunnerTest, public ::testing::WithParamInterface<DamageCase> {};

// Damage must not stop the sound part of the graph from playing, and it is reported once for the
// runner's whole life, however often the graph is walked.
TEST_P(DamagedGraphs, PlayEndsTheWalkAndLogsOnce) {
    GraphScene graph;
    GetParam().build(graph);
    // In place before Load, so that an error logged while loading is counted as well.
    testsupport::LogCapture log;
    auto runner = Load(graph);
    base = engine::Time::FrameCount();
    runner->Run();
    Frames(12);
    EXPECT_EQ(Summary(base), GetParam().summary);
    // These calls walk the damaged graph again, by fast-forwarding and by a new pass. An error
    // logged on each walk would bring the count above 1.
    runner->FastForward();
    runner->Stop();
    runner->Run();
    Frames(2);
    int errors = 0;
    for (const auto& line : log.Texts(engine::LogType::Error)) {
        if (line.find("the action graph is damaged") != std::string::npos) {
            ++errors;
            EXPECT_NE(line.find(GetParam().fault), std::string::npos) << line;
        }
    }
    EXPECT_EQ(errors, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Damage, DamagedGraphs,
    ::testing::Values(DamageCase{"DanglingNext",
                                 [](GraphScene& g) {
                                     g.Action(g.Entry(0)["id"], g.Tween("A", 0.25f));
                                     // Written straight into the entry's data, since no entry 99
                                     // is ever made. A plays to its end first, and the chain stops
                                     // there.
                                     g.Entry(0)["nextId"] = 99;
                                 },
                                 "A[0-1]", "links to entry 99, which does not exist"},
                      DamageCase{"ChainCycle",
                                 [](GraphScene& g) {
                                     g.Entry(0);
                                     g.Entry(1);
                                     g.Entry(2);
                                     g.Action(0, g.Tween("A", 0.25f));
                                     g.Link(0, 1);
                                     g.Link(1, 2);
                                     g.Link(2, 0); // 1 and 2 have no action: all in one frame
                                 },
                                 "A[0-1]", "entry 2 links to entry 0, which was already reached"},
                      DamageCase{"BlockInsideItself",
                                 [](GraphScene& g) {
                                     g.Block(0);
                                     g.Entry(1);
                                     g.Action(1, g.Tween("A", 0.25f));
                                     g.Child(0, 1);
                                     // The block is now listed among its own children. N still
                                     // starts in frame 2, right after A, so the refused link does
                                     // not count as an unfinished child; if it did, the block
                                     // would wait for itself and N would never play.
                                     g.Child(0, 0);
                                     g.Block(0)["parentId"] = -1;
                                     g.Entry(2);
                                     g.Action(2, g.Tween("N", 0.25f));
                                     g.Link(0, 2);
                                 },
                                 "A[0-1] N[2-3]", "entry 0 links to entry 0, which was already"},
                      DamageCase{"MissingChild",
                                 [](GraphScene& g) {
                                     g.Block(0);
                                     // The only listed child cannot be found, so the block behaves
                                     // like an empty one: N is stepped in frame 0.
                                     g.Block(0)["childEntryIds"] = {42};
                                     g.Entry(1);
                                     g.Action(1, g.Tween("N", 0.25f));
                                     g.Link(0, 1);
                                 },
                                 "N[0-1]", "links to entry 42, which does not exist"},
                      // The chain listed twice plays once: its head is stepped once a frame and
                      // hands over once.
                      DamageCase{"ChildListedTwice",
                                 [](GraphScene& g) {
                                     g.Block(0);
                                     for (int id : {1, 2, 3}) {
                                         g.Entry(id);
                                     }
                                     g.Action(1, g.Tween("A", 0.5f));
                                     g.Action(2, g.Tween("B", 0.25f));
                                     g.Action(3, g.Tween("N", 0.25f));
                                     g.Child(0, 1);
                                     // A keeps its three steps in frames 0 to 2, where two steps a
                                     // frame would bring it to 0.5 s sooner. B appears with one
                                     // range and N follows in frame 5, so the second listing
                                     // neither starts B again nor holds the block open.
                                     g.Child(0, 1);
                                     g.Link(1, 2);
                                     g.Link(0, 3);
                                 },
                                 "A[0-2] B[3-4] N[5-6]",
                                 "entry 0 lists its child entry 1 more than once"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
