// Frame-stepped tasks: eager first step, frame / timed / condition / task waits, where in the
// frame they resume, and how they end (stop, disable, deactivate, destroy, exception).
#include "platform/engine/Behaviour.h"
#include "platform/engine/Log.h"
#include "platform/engine/Player.h"
#include "platform/engine/Time.h"
#include "tests/engine/EngineTestSupport.h"

#include <gtest/gtest.h>
#include <stdexcept>

using namespace engine;

namespace {

// Shared by the hosts, the tasks and the test bodies, so the order of its lines is the order in
// which they ran. The fixture clears it around each test.
std::vector<std::string> g_log;
void Mark(std::string text) {
    g_log.push_back(std::move(text));
}

class Host : public Behaviour {
protected:
    void Update() override { Mark("Update"); }
    void LateUpdate() override { Mark("LateUpdate"); }
};

// Counts live coroutine frames: a stopped task must destroy its locals.
struct Guard {
    static inline int live = 0;
    Guard() { ++live; }
    ~Guard() { --live; }
};

// The members are built before the constructor's body runs, so the player exists when the host is
// made; they are destroyed in reverse, the host pointer before the player.
struct TaskTest : ::testing::Test {
    TaskTest() {
        g_log.clear();
        Guard::live = 0;
        host = GameObject::Create<Host>("Host")->GetComponent<Host>();
    }
    ~TaskTest() override { g_log.clear(); }
    // The default of 0.25 has an exact binary value, so summed frame times compare exactly with
    // waits such as 0.5 or 1.0. The separator is marked before the step, so what follows it
    // belongs to that frame.
    void Frame(float dt = 0.25f) {
        Mark("-frame-");
        player.Step(dt);
    }
    Player player;
    ObjectPtr<Host> host;
};

// Goes through count waits: step1 is marked inside StartTask and done comes count frames later, so
// Steps(2) ends in the second frame. The guard lives as long as the coroutine frame.
Task Steps(int count) {
    Guard guard;
    for (int i = 1; i <= count; ++i) {
        Mark("step" + std::to_string(i));
        co_await NextFrame();
    }
    Mark("done");
}

TEST_F(TaskTest, FirstStepRunsInsideStartThenBetweenUpdateAndLateUpdate) {
    Frame(); // the host's Start
    g_log.clear();
    TaskRef task = host->StartTask(Steps(2));
    Mark("started");
    EXPECT_TRUE(task.IsRunning());
    Frame();
    Frame();
    EXPECT_FALSE(task.IsRunning());
    EXPECT_EQ(g_log,
              (std::vector<std::string>{"step1", "started", "-frame-", "Update", "step2",
                                        "LateUpdate", "-frame-", "Update", "done", "LateUpdate"}));
    EXPECT_EQ(Guard::live, 0);
}

Task Timed(float seconds) {
    co_await WaitForSeconds(seconds);
    Mark("woke at frame " + std::to_string(Time::FrameCount()));
}

TEST_F(TaskTest, TimedWaitsCountScaledTime) {
    struct Case {
        float seconds;
        float scale;
        int frame;
    };
    // Frames of 0.25 s; the wait starts before frame 1.
    for (const Case c :
         {Case{1.0f, 1.0f, 4}, Case{1.0f, 0.5f, 8}, Case{0.0f, 1.0f, 1}, Case{0.3f, 1.0f, 2}}) {
        g_log.clear();
        Time::SetTimeScale(c.scale);
        // The frame count runs on from case to case, so the expected frame is relative to this
        // one.
        const int start = Time::FrameCount();
        TaskRef task = host->StartTask(Timed(c.seconds));
        // Ten frames exceed the longest case, 8, so a task that never wakes fails the size check
        // below instead of hanging the test.
        for (int i = 0; i < 10 && task.IsRunning(); ++i) {
            player.Step(0.25f);
        }
        // Restored before the assertion, which leaves the test when it fails; the scale is static
        // state.
        Time::SetTimeScale(1.0f);
        std::erase_if(g_log,
                      [](const std::string& line) { return line.find("Update") != line.npos; });
        ASSERT_EQ(g_log.size(), 1u);
        EXPECT_EQ(g_log[0], "woke at frame " + std::to_string(start + c.frame))
            << c.seconds << " s at scale " << c.scale;
    }
}

// Never ends by itself. Without a first wait the name is marked at once, inside StartTask.
Task Named(std::string name, float firstWait) {
    if (firstWait > 0.0f) {
        co_await WaitForSeconds(firstWait);
    }
    for (;;) {
        Mark(name);
        co_await NextFrame();
    }
}

TEST_F(TaskTest, DueTimedWaitsResumeInStartOrderAmongFrameWaits) {
    Frame(); // the host's Start
    // Frames of 0.25 s: b and d are due at the second frame, then wait frame by frame.
    host->StartTask(Named("a", 0.0f));
    host->StartTask(Named("b", 0.5f));
    host->StartTask(Named("c", 0.0f));
    host->StartTask(Named("d", 0.4f));
    host->StartTask(Named("e", 5.0f));
    // Drops the marks that a and c made while they were being started.
    g_log.clear();
    for (int i = 0; i < 3; ++i) {
        player.Step(0.25f);
        Mark("|");
    }
    std::erase(g_log, "Update");
    std::erase(g_log, "LateUpdate");
    // In the second frame 0.5 s have passed, so b and d are both due. Although d was due earlier,
    // at 0.4 s, b comes first because it was started first. The wait of e outlasts the test.
    EXPECT_EQ(g_log, (std::vector<std::string>{"a", "c", "|", "a", "b", "c", "d", "|", "a", "b",
                                               "c", "d", "|"}));
}

// Stops another task of the same host when the task that holds it ends.
struct StopsOnEnd {
    ObjectPtr<Host> host;
    // Read only when the destructor runs, so it may point to a reference that is filled in after
    // the holder has started. That variable must outlive the holding task.
    TaskRef* other;
    ~StopsOnEnd() {
        if (host) {
            host->StopTask(*other);
        }
    }
};

// The wait is far longer than the test, so only a stop ends this task. Locals go in reverse order:
// the guard is counted down before the stopper ends the other task.
Task HoldsStopper(ObjectPtr<Host> host, TaskRef* other) {
    StopsOnEnd stopper{host, other};
    Guard guard;
    co_await WaitForSeconds(100.0f);
}

TEST_F(TaskTest, StoppedTimedWaitsLeaveTheQueueAndEndingOneMayEndAnother) {
    Frame();
    // Many far timed waits, stopped: the queue forgets them; the near ones still wake.
    TaskRef near = host->StartTask(Named("near", 0.5f));
    auto other = GameObject::Create<Host>("Other")->GetComponent<Host>();
    for (int i = 0; i < 300; ++i) {
        other->StartTask(Timed(1000.0f));
    }
    // The 300 waits of the other host and the one of near.
    EXPECT_EQ(player.GetWorld().Tasks().TimedCount(), 301u);
    other->StopAllTasks();
    EXPECT_EQ(player.GetWorld().Tasks().TimedCount(), 1u);
    Frame();
    Frame();
    EXPECT_EQ(std::count(g_log.begin(), g_log.end(), "near"), 1);

    // The first task's end stops the one after it while StopAll walks the host's tasks.
    TaskRef second;
    // second is still empty here; the next line assigns it before the stopper reads it.
    TaskRef first = host->StartTask(HoldsStopper(host, &second));
    second = host->StartTask(Steps(100));
    // This one aims at a task started before it, so the stops go both forwards and backwards among
    // the host's tasks.
    TaskRef third = host->StartTask(HoldsStopper(host, &near));
    // One guard each for first, second and third; Named holds none, so near does not count.
    EXPECT_EQ(Guard::live, 3);
    host->StopAllTasks();
    EXPECT_FALSE(first.IsRunning());
    EXPECT_FALSE(second.IsRunning());
    EXPECT_FALSE(third.IsRunning());
    EXPECT_FALSE(near.IsRunning());
    EXPECT_EQ(Guard::live, 0);
    EXPECT_EQ(player.GetWorld().Tasks().TimedCount(), 0u);
}

TEST_F(TaskTest, WaitUntilIsTestedFromTheNextFrame) {
    bool ready = true;
    int tests = 0;
    // The captures live in the closure, not in the coroutine frame, so the lambda is kept in a
    // variable that outlasts the task.
    auto task = [&]() -> Task {
        co_await WaitUntil([&] {
            ++tests;
            return ready;
        });
        Mark("ready");
    };
    host->StartTask(task());
    // The condition already holds, yet it has not been tested: starting the task only begins the
    // wait. From then on it is tested once a frame, and the task goes on in the frame where it
    // holds.
    EXPECT_EQ(tests, 0);
    ready = false;
    Frame();
    Frame();
    EXPECT_EQ(tests, 2);
    ready = true;
    Frame();
    EXPECT_EQ(tests, 3);
    EXPECT_EQ(std::count(g_log.begin(), g_log.end(), "ready"), 1);
}

Task Parent() {
    Mark("parent begins");
    co_await Steps(2);
    Mark("parent ends");
}

TEST_F(TaskTest, AwaitingAChildRunsItAtOnceAndContinuesWhenItFinishes) {
    Frame();
    g_log.clear();
    host->StartTask(Parent());
    Frame();
    Frame();
    // The child's last step and the rest of the parent share one resume, so "parent ends" follows
    // "done" before LateUpdate, with no extra frame between them.
    EXPECT_EQ(g_log, (std::vector<std::string>{"parent begins", "step1", "-frame-", "Update",
                                               "step2", "LateUpdate", "-frame-", "Update", "done",
                                               "parent ends", "LateUpdate"}));
}

// With 0 frames it throws before any wait, while the parent is still inside StartTask; with 1 it
// throws from a later resume. Unwinding destroys the guard in both cases.
Task ThrowsAfter(int frames) {
    Guard guard;
    for (int i = 0; i < frames; ++i) {
        co_await NextFrame();
    }
    throw std::runtime_error("child failed");
}

Task CatchesChild(int frames) {
    try {
        co_await ThrowsAfter(frames);
        Mark("child succeeded");
    } catch (const std::runtime_error& e) {
        Mark(std::string("caught ") + e.what());
    }
}

Task PassesChildOn(int frames) {
    co_await ThrowsAfter(frames);
    Mark("child succeeded");
}

// Puts a second parent above the failing child, so the error has to pass through two awaits before
// it reaches the top.
Task Outer(int frames) {
    co_await PassesChildOn(frames);
    Mark("middle succeeded");
}

// The error and exception lines logged while it lives.
struct LoggedErrors : enginetest::LogCapture {
    LoggedErrors() : enginetest::LogCapture({LogType::Error, LogType::Exception}) {}
};

TEST_F(TaskTest, AChildsErrorIsRethrownInTheParentAndLoggedOnlyWhereNotCaught) {
    struct Case {
        Task (*parent)(int frames);
        std::vector<std::string> marks;  // what the tasks mark
        std::vector<std::string> logged; // the error and exception lines
    };
    const Case cases[] = {
        {&CatchesChild, {"caught child failed"}, {}},
        {&Outer, {}, {"std::runtime_error: child failed"}}, // neither parent goes on
    };
    Frame();
    for (const Case& c : cases) {
        for (const int frames : {0, 1}) {
            SCOPED_TRACE("the child throws after " + std::to_string(frames) + " frames");
            LoggedErrors errors;
            g_log.clear();
            TaskRef task = host->StartTask(c.parent(frames));
            // One frame is enough for the later throw; the second would show a parent that wrongly
            // went on or an error logged twice.
            Frame();
            Frame();
            EXPECT_FALSE(task.IsRunning());
            std::erase_if(g_log, [](const std::string& mark) {
                return mark == "-frame-" || mark.ends_with("Update");
            });
            EXPECT_EQ(g_log, c.marks);
            EXPECT_EQ(errors.lines, c.logged);
            EXPECT_EQ(Guard::live, 0);
        }
    }
}

TEST_F(TaskTest, AChildsErrorIsLoggedWhenItsParentWasStopped) {
    Frame();
    LoggedErrors errors;
    TaskRef parent = host->StartTask(PassesChildOn(1));
    // Stops the parent alone: the child is a task of its own and keeps its guard. When it throws
    // in the next frame no parent is left to receive the error, so it is logged.
    host->StopTask(parent);
    EXPECT_EQ(Guard::live, 1) << "the child runs on";
    Frame();
    EXPECT_EQ(errors.lines, (std::vector<std::string>{"std::runtime_error: child failed"}));
    EXPECT_EQ(std::count(g_log.begin(), g_log.end(), "child succeeded"), 0);
    EXPECT_EQ(Guard::live, 0);
}

Task WaitFor(TaskRef other) {
    co_await other;
    Mark("other ended at frame " + std::to_string(Time::FrameCount()));
}

TEST_F(TaskTest, WaitingForAStoppedTaskGoesOnNextFrame) {
    TaskRef forever = host->StartTask(Steps(100));
    host->StartTask(WaitFor(forever));
    host->StartTask(WaitFor(TaskRef{})); // nothing to wait for: goes on at once
    Frame();
    // Stopped between frames 1 and 2. The waiter's mark names frame 2, which shows that StopTask
    // did not resume it on the spot.
    host->StopTask(forever);
    Frame();
    EXPECT_EQ(std::count(g_log.begin(), g_log.end(), "other ended at frame 0"), 1);
    EXPECT_EQ(std::count(g_log.begin(), g_log.end(), "other ended at frame 2"), 1);
}

struct EndCase {
    // Becomes part of the test's name, so it must be unique and made of letters, digits or
    // underscores.
    const char* name;
    void (*end)(ObjectPtr<Host>&);
};

class TaskEndTest : public TaskTest, public ::testing::WithParamInterface<EndCase> {};

TEST_P(TaskEndTest, EndsEveryTaskOfTheHostIncludingNestedOnes) {
    auto other = GameObject::Create<Host>("Other")->GetComponent<Host>();
    TaskRef flat = host->StartTask(Steps(100));
    TaskRef nested = host->StartTask(Parent());
    TaskRef elsewhere = other->StartTask(Steps(100));
    // Parent has no guard itself; the one counted for it belongs to the Steps child it awaits.
    EXPECT_EQ(Guard::live, 3);
    Frame();
    // May destroy the host, so from here on only the task references and the log are used.
    GetParam().end(host);
    EXPECT_FALSE(flat.IsRunning());
    EXPECT_FALSE(nested.IsRunning());
    EXPECT_TRUE(elsewhere.IsRunning());
    EXPECT_EQ(Guard::live, 1) << "the frames of ended tasks are destroyed";
    g_log.clear();
    // A surviving child would finish in exactly this frame and let its parent mark its end.
    Frame();
    EXPECT_EQ(std::count(g_log.begin(), g_log.end(), "parent ends"), 0);
}

const EndCase kEnds[] = {{"StopAll",
                          [](ObjectPtr<Host>& h) {
                              h->StopAllTasks();
                          }},
                         {"Disable",
                          [](ObjectPtr<Host>& h) {
                              h->SetEnabled(false);
                          }},
                         {"Deactivate",
                          [](ObjectPtr<Host>& h) {
                              h->GetGameObject().SetActive(false);
                          }},
                         {"DeactivateParent",
                          [](ObjectPtr<Host>& h) {
                              // The host's own object stays active by its own flag and becomes
                              // inactive only through its new parent.
                              auto parent = GameObject::Create("Parent");
                              h->GetTransform().SetParent(
                                  ObjectPtr<Transform>(&parent->GetTransform()));
                              parent->SetActive(false);
                          }},
                         {"DestroyImmediate",
                          [](ObjectPtr<Host>& h) {
                              Object::DestroyImmediate(h);
                          }},
                         {"DestroyObject", [](ObjectPtr<Host>& h) {
                              Object::DestroyImmediate(ObjectPtr<GameObject>(&h->GetGameObject()));
                          }}};

INSTANTIATE_TEST_SUITE_P(Ways, TaskEndTest, ::testing::ValuesIn(kEnds),
                         [](const auto& info) { return std::string(info.param.name); });

Task Throws() {
    Guard guard;
    co_await NextFrame();
    throw std::runtime_error("task failed");
}

Task StopsItself(ObjectPtr<Host> host) {
    Guard guard;
    Mark("before");
    // A running coroutine cannot be destroyed under its own feet, so the body carries on to its
    // next wait and its frame goes then.
    host->StopAllTasks();
    Mark("after stop, until the next wait");
    co_await NextFrame();
    Mark("never");
}

TEST_F(TaskTest, ExceptionsAreLoggedAndEndOnlyThatTask) {
    // A global setting, put back below. The checks in between are EXPECTs, which do not leave the
    // test, so the restoring lines are still reached when one fails.
    Log::SetEchoToStderr(false);
    std::vector<std::string> errors;
    auto id = Log::Subscribe([&](const std::string& text, const std::string&, LogType type) {
        errors.push_back(std::string(ToString(type)) + ": " + text);
    });
    TaskRef failing = host->StartTask(Throws());
    TaskRef fine = host->StartTask(Steps(3));
    EXPECT_NO_THROW(Frame());
    EXPECT_FALSE(failing.IsRunning());
    EXPECT_TRUE(fine.IsRunning());
    EXPECT_EQ(errors, (std::vector<std::string>{"Exception: std::runtime_error: task failed"}));

    auto inactive = GameObject::Create<Host>("Sleeping");
    inactive->SetActive(false);
    // Starting on an inactive object does not throw: it logs an error and returns a reference that
    // is not running.
    EXPECT_FALSE(inactive->GetComponent<Host>()->StartTask(Steps(1)).IsRunning());
    EXPECT_EQ(errors.back(),
              "Error: Coroutine couldn't be started because the game object 'Sleeping' is "
              "inactive!");
    // The subscriber refers to the local errors list, so it must be removed before that list goes
    // out of scope.
    Log::Unsubscribe(id);
    Log::SetEchoToStderr(true);

    g_log.clear();
    TaskRef self = host->StartTask(StopsItself(host));
    EXPECT_FALSE(self.IsRunning());
    EXPECT_EQ(g_log, (std::vector<std::string>{"before", "after stop, until the next wait"}));
    // Also covers the task fine, which was still waiting on the same host and was ended by the
    // same StopAllTasks.
    EXPECT_EQ(Guard::live, 0);
}

} // namespace
