// The tween time model: delay, eased progress per wrap mode, speed, direction, the finishing
// step and what FinalizeAction does, driven step by step as the runner would.
#include "platform/engine/GameObject.h"
#include "platform/engine/Player.h"
#include "platform/engine/serial/SceneFile.h"
#include "tests/support/TempFolder.h"
#include "tests/uianimation/actions/RecordingTween.h"

#include <cmath>
#include <fmt/format.h>
#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <vector>

using UIAnimation::Actions::IAction;
using UIAnimation::Actions::TweenActionBase;
using uianimationtest::RecordingTween;
using uianimationtest::Trace;
using Wrap = TweenActionBase::AnimationWrapMode;

namespace {

// Checks the tween time model from two sides. A table of cases replays lists of frame times
// through OnStep and turns what each step did into one token, so a whole run compares as one
// string. The fixture tests after it jump to a chosen elapsed time with a single step, then query
// progress, direction and done state directly. Both read time the same way: a step interpolates at
// the time reached so far and only then adds its frame time. Prepare has to come before the steps,
// since it sets the delay and elapsed time back to zero.
struct TimeCase {
    const char* name;
    Wrap wrap;
    float duration;
    float speed;
    float delay;
    std::vector<float> frames;
    std::vector<bool> paused; // per step; missing entries are unpaused
    // One token per step: "w" (no Lerp: waiting or paused) or the Lerp value, "D" appended when
    // the tween finished in that step.
    std::string expected;
};

// The player is a fixture member, so it is built before the test body creates its game object and
// outlives the body's locals.
class TweenTimeModel : public ::testing::TestWithParam<TimeCase> {
protected:
    engine::Player player;
};

TEST_P(TweenTimeModel, StepsGiveTheseLerpValuesAndFinishingStep) {
    const TimeCase& c = GetParam();
    // The trace is one static vector shared by the tests in this process, so events left by an
    // earlier test have to go first.
    Trace().clear();
    auto tween = engine::GameObject::Create("Tween")->AddComponent<RecordingTween>();
    tween->SetWrapMode(c.wrap);
    tween->SetDurationSeconds(c.duration);
    tween->SetSpeed(c.speed);
    tween->SetDelaySeconds(c.delay);
    int doneEvents = 0;
    tween->OnActionDone().Subscribe([&] { ++doneEvents; });
    tween->Prepare();

    std::string trace;
    for (std::size_t i = 0; i < c.frames.size(); ++i) {
        // The paused list may be shorter than the frame list; the index check comes first so that
        // a missing entry reads as unpaused instead of past the end.
        const bool paused = i < c.paused.size() && c.paused[i];
        // Both marks are taken before the step, so the token below reflects this step alone and
        // not the events piled up earlier.
        const std::size_t before = Trace().size();
        const int doneBefore = doneEvents;
        tween->OnStep(c.frames[i], paused);
        std::string token = "w";
        bool lerped = false;
        for (std::size_t k = before; k < Trace().size(); ++k) {
            // Done records carry a value of 0 that is no Lerp result, so they are skipped. The "D"
            // comes from the subscribed counter instead.
            if (!Trace()[k].done) {
                // Four significant digits hide float noise from repeated adding: three frames of
                // 0.3f print as 0.9, not 0.90000004.
                token = fmt::format("{:.4g}", Trace()[k].value);
                lerped = true;
            }
        }
        const bool done = doneEvents > doneBefore;
        if (done) {
            token += "D";
        }
        // Running exactly in the steps that interpolated and did not finish.
        EXPECT_EQ(tween->IsRunning(), lerped && !done) << c.name << " step " << i;
        trace += (trace.empty() ? "" : " ") + token;
    }
    // With a duration of 1 and frames of 0.3, the steps show 0, 0.3, 0.6 and 0.9. The fourth
    // brings the elapsed time to 1.2, past the duration, so the run ends in "0.9D" and a Lerp at 1
    // is not guaranteed.
    EXPECT_EQ(trace, c.expected) << c.name;
}

// Ten frames of a quarter second. The parentheses matter: braces would make a list of the two
// values 10 and 0.25. Cases take the first six or seven, or all ten for ping-pong, which needs
// nine steps to come back to 0.
const std::vector<float> kQuarters(10, 0.25f);

// With quarter frames and a duration of 1, the fourth running step only reaches the duration. The
// fifth shows 1 and passes it, hence "0.75 1D". Speed 0 with duration 0 shows 1 but does not
// finish, because 0 is not greater than 0. Loop shows 1 at the end of the first pass, yet 0 after
// two whole passes.
INSTANTIATE_TEST_SUITE_P(
    Cases, TweenTimeModel,
    ::testing::Values(
        TimeCase{"delay two frames",
                 Wrap::Clamp,
                 1,
                 1,
                 0.5f,
                 {kQuarters.begin(), kQuarters.begin() + 7},
                 {},
                 "w w 0 0.25 0.5 0.75 1D"},
        TimeCase{"frame 0.3", Wrap::Clamp, 1, 1, 0, {0.3f, 0.3f, 0.3f, 0.3f}, {}, "0 0.3 0.6 0.9D"},
        TimeCase{"duration 0", Wrap::Clamp, 0, 1, 0, {0.25f, 0.25f}, {}, "1D 1D"},
        TimeCase{"negative duration", Wrap::Clamp, -1, 1, 0, {0.25f}, {}, "0D"},
        TimeCase{"speed 0", Wrap::Clamp, 1, 0, 0, {0.25f, 0.25f, 0.25f}, {}, "0 0 0"},
        TimeCase{"speed 0, duration 0", Wrap::Clamp, 0, 0, 0, {0.25f, 0.25f}, {}, "1 1"},
        TimeCase{"speed NaN",
                 Wrap::Clamp,
                 1,
                 std::numeric_limits<float>::quiet_NaN(),
                 0,
                 {0.25f, 0.25f},
                 {},
                 "0 0"},
        TimeCase{"speed 2", Wrap::Clamp, 1, 2, 0, {0.25f, 0.25f, 0.25f}, {}, "0 0.5 1D"},
        TimeCase{"speed -2", Wrap::Clamp, 1, -2, 0, {0.25f, 0.25f, 0.25f}, {}, "0 0.5 1D"},
        TimeCase{"loop",
                 Wrap::Loop,
                 1,
                 1,
                 0,
                 {kQuarters.begin(), kQuarters.begin() + 6},
                 {},
                 "0 0.25 0.5 0.75 1 0.25"},
        TimeCase{"loop whole passes", Wrap::Loop, 1, 1, 0, {1, 1, 1}, {}, "0 1 0"},
        TimeCase{"ping-pong",
                 Wrap::PingPong,
                 1,
                 1,
                 0,
                 kQuarters,
                 {},
                 "0 0.25 0.5 0.75 1 0.75 0.5 0.25 0 0.25"},
        TimeCase{"ping-pong whole passes", Wrap::PingPong, 1, 1, 0, {1, 1, 1, 1}, {}, "0 1 0 1"},
        TimeCase{"paused steps count nothing",
                 Wrap::Clamp,
                 1,
                 1,
                 0.5f,
                 {kQuarters.begin(), kQuarters.begin() + 6},
                 {true, true, false, false, false, true},
                 "w w w w 0 w"},
        TimeCase{"paused while running",
                 Wrap::Clamp,
                 0.5f,
                 1,
                 0,
                 {0.25f, 0.25f, 0.25f, 0.25f},
                 {false, true, false, false},
                 "0 w 0.5 1D"}),
    [](const auto& info) {
        // GoogleTest accepts only letters, digits and underscores in these names, and they must be
        // unique. Characters are replaced one for one, so "speed 2" and "speed -2" stay apart as
        // speed_2 and speed__2.
        std::string name = info.param.name;
        for (char& ch : name) {
            // The cast is needed because isalnum is undefined for negative char values.
            if (!std::isalnum(static_cast<unsigned char>(ch))) {
                ch = '_';
            }
        }
        return name;
    });

// Members are built before the constructor body runs, so the player is there when the tween is
// created. It is declared first and therefore destroyed last, after the pointer to the tween.
struct TweenBaseTest : ::testing::Test {
    TweenBaseTest() {
        Trace().clear();
        tween = engine::GameObject::Create("Tween")->AddComponent<RecordingTween>();
        tween->OnActionDone().Subscribe([this] { ++doneEvents; });
    }
    // Sets the elapsed time by stepping once from a prepared state with the given frame time.
    void ElapseTo(float t) {
        // Prepare zeroes the clock, then the one step interpolates at 0 and adds t. This gives
        // exactly t only with no delay and a speed of 1 or -1. A clamped tween may finish in that
        // step, but its elapsed time is kept.
        tween->Prepare();
        tween->OnStep(t, false);
    }
    engine::Player player;
    engine::ObjectPtr<RecordingTween> tween;
    int doneEvents = 0;
};

TEST_F(TweenBaseTest, DefaultsAreTheStraightLineAndClampAtSpeedOne) {
    EXPECT_EQ(tween->MyType(), IAction::ActionType::Tween);
    EXPECT_EQ(tween->WrapMode(), Wrap::Clamp);
    EXPECT_EQ(tween->DurationSeconds(), 0.0f);
    EXPECT_EQ(tween->Speed(), 1.0f);
    // An assertion that stops the test, because the next checks index both keys.
    ASSERT_EQ(tween->Curve().Length(), 2);
    EXPECT_EQ(tween->Curve().Keys()[0], engine::Keyframe(0, 0, 0, 1));
    EXPECT_EQ(tween->Curve().Keys()[1], engine::Keyframe(1, 1, 1, 0));
    EXPECT_FLOAT_EQ(tween->Curve().Evaluate(0.3f), 0.3f);
}

TEST_F(TweenBaseTest, WrappedProgressAndDirectionAtChosenTimes) {
    struct Row {
        Wrap wrap;
        float speed;
        float t;
        float progress;
        TweenActionBase::PlaybackDirection direction;
        float normalized;
    };
    using D = TweenActionBase::PlaybackDirection;
    // Ping-pong takes its direction from the pass: 1.25 lies in the second pass, so it runs
    // backward at 1 - 0.25 = 0.75. The sign of the speed changes the direction only for Loop and
    // Clamp. NormalizedTime stays unwrapped and unclamped, as 1.5 in the Clamp row shows.
    const Row rows[] = {
        {Wrap::Loop, 1, 1.25f, 0.25f, D::Forward, 1.25f},
        {Wrap::Loop, 1, 2.0f, 0.0f, D::Forward, 2.0f},
        {Wrap::Loop, 1, 1.0f, 1.0f, D::Forward, 1.0f},
        {Wrap::Loop, -1, 1.25f, 0.25f, D::Backward, 1.25f},
        {Wrap::PingPong, 1, 1.25f, 0.75f, D::Backward, 1.25f},
        {Wrap::PingPong, 1, 2.25f, 0.25f, D::Forward, 2.25f},
        {Wrap::PingPong, 1, 3.0f, 1.0f, D::Backward, 3.0f},
        {Wrap::PingPong, -1, 0.5f, 0.5f, D::Forward, 0.5f},
        {Wrap::Clamp, 1, 1.5f, 1.0f, D::Forward, 1.5f},
        {Wrap::Clamp, -1, 0.5f, 0.5f, D::Backward, 0.5f},
    };
    tween->SetDurationSeconds(1.0f);
    for (const Row& row : rows) {
        tween->SetWrapMode(row.wrap);
        // Undoes the speed left by the row before. The row's own speed is set after the step,
        // since direction is worked out from the current speed when asked.
        tween->SetSpeed(1.0f);
        ElapseTo(row.t); // one step of frame time t moves t from 0 to row.t
        tween->SetSpeed(row.speed);
        EXPECT_FLOAT_EQ(tween->ProcessedNormalizedTime(), row.progress)
            << int(row.wrap) << " t=" << row.t;
        EXPECT_EQ(tween->Direction(), row.direction) << int(row.wrap) << " t=" << row.t;
        EXPECT_FLOAT_EQ(tween->NormalizedTime(), row.normalized);
    }
}

// The wrapped progress is fmod(n, 1), mirrored on passes whose floor is odd, for n of either sign
// (a negative duration) and across whole and fractional passes.
TEST_F(TweenBaseTest, WrappedProgressIsTheRemainderOfThePasses) {
    for (const Wrap wrap : {Wrap::Loop, Wrap::PingPong}) {
        tween->SetWrapMode(wrap);
        for (const float duration : {1.0f, -1.0f, 0.3f}) {
            tween->SetDurationSeconds(duration);
            for (float t = 0.0f; t < 40.0f; t += 0.37f) {
                ElapseTo(t);
                const float n = t / duration;
                // The first pass is left out because its end keeps progress 1, while fmod(1, 1)
                // would give 0.
                if (n >= 0.0f && n <= 1.0f) {
                    continue;
                }
                float expected = std::fmod(n, 1.0f);
                // fmod keeps the sign of n. With duration -1 and t = 0.37, n is -0.37, and Loop
                // moves it up to 0.63.
                if (wrap == Wrap::Loop && expected < 0.0f) {
                    expected += 1.0f;
                }
                // The remainder of a negative odd number is -1 in C++, so the test is for non-zero
                // rather than for 1. On the positive side, n = 1.11 has floor 1 and mirrors 0.11
                // to 0.89.
                if (wrap == Wrap::PingPong &&
                    static_cast<long long>(std::floor(static_cast<double>(n))) % 2 != 0) {
                    expected = 1.0f - expected;
                }
                EXPECT_EQ(tween->ProcessedNormalizedTime(), expected)
                    << int(wrap) << " d=" << duration << " t=" << t;
            }
        }
    }
}

TEST_F(TweenBaseTest, PingPongDirectionIsDefinedForHugeProgress) {
    tween->SetWrapMode(Wrap::PingPong);
    tween->SetDurationSeconds(1e-30f);
    // Here n is 1e30, and converting such a float straight to an int is undefined in C++.
    // Saturating gives 2147483647, which is odd, or -2147483648, which is even. The second check
    // needs no new step, as direction follows the current duration.
    ElapseTo(1.0f); // n is far beyond the 32-bit range
    EXPECT_EQ(tween->Direction(), TweenActionBase::PlaybackDirection::Backward); // saturated: odd
    tween->SetDurationSeconds(-1e-30f);
    EXPECT_EQ(tween->Direction(), TweenActionBase::PlaybackDirection::Forward); // saturated: even
}

TEST_F(TweenBaseTest, EqualToDurationIsNotDoneAndTheNextStepFinishes) {
    tween->SetDurationSeconds(1.0f);
    // Done means strictly past the duration: 1.0 is not, and the following step interpolates at 1
    // before moving on to 1.25.
    ElapseTo(1.0f);
    EXPECT_FALSE(tween->IsDone());
    tween->OnStep(0.25f, false);
    EXPECT_TRUE(tween->IsDone());
    EXPECT_EQ(doneEvents, 1);
}

TEST_F(TweenBaseTest, FinalizeFinishesOnlyClampTweensAndKeepsTheTime) {
    for (const Wrap wrap : {Wrap::Clamp, Wrap::Loop, Wrap::PingPong}) {
        doneEvents = 0;
        tween->SetWrapMode(wrap);
        tween->SetDurationSeconds(1.0f);
        ElapseTo(0.25f); // a quarter in, not done
        // IsDone follows from the elapsed time, which stays at 0.25, so it remains false even
        // though Clamp raises its done event and stops running.
        tween->FinalizeAction(true);
        EXPECT_EQ(doneEvents, wrap == Wrap::Clamp ? 1 : 0) << int(wrap);
        EXPECT_FALSE(tween->IsDone()) << int(wrap);
        EXPECT_EQ(tween->IsRunning(), wrap != Wrap::Clamp) << int(wrap);
        EXPECT_EQ(tween->TimeElapsedInSec(), 0.25f) << int(wrap);
    }
}

TEST_F(TweenBaseTest, PrepareRestartsDelayAndTime) {
    tween->SetDurationSeconds(1.0f);
    tween->SetDelaySeconds(0.25f);
    tween->Prepare();
    // This step is used up by the delay. The next one interpolates at 0 and leaves 0.5 elapsed, so
    // both counters are non-zero before the second Prepare.
    tween->OnStep(0.25f, false);
    tween->OnStep(0.5f, false);
    EXPECT_EQ(tween->TimeElapsedInSec(), 0.5f);
    tween->Prepare();
    EXPECT_EQ(tween->TimeElapsedInSec(), 0.0f);
    EXPECT_EQ(tween->TimeElapsedDuringDelay(), 0.0f);
}

// A scene whose tween has an easing key at a time of NaN is refused, naming the file and the key,
// rather than played with a curve whose end cannot be found.
TEST_F(TweenBaseTest, SceneWithANotANumberCurveKeyIsRefused) {
    // JSON has no literal for NaN, so the key's time is written as the string "NaN".
    testsupport::TempFolder folder;
    const std::string path = folder.Write("nan.scene.json", R"({"version": 1, "name": "nan",
        "objects": [{"name": "Tween", "id": 1, "components": [{"type": "RecordingTween", "id": 2,
            "fields": {"durationSeconds": 1, "curve": {"keys": [{"time": 0, "value": 0},
                {"time": "NaN", "value": 1}]}}}]}]})");
    try {
        engine::SceneFile::LoadAdditive(path);
        ADD_FAILURE() << "the scene was read";
    } catch (const engine::FormatException& e) {
        const std::string what = e.what();
        // Searching backwards from position 0 can match only at the start, so the message has to
        // begin with the path.
        EXPECT_EQ(what.rfind(path, 0), 0u) << what;
        EXPECT_NE(what.find("curve.keys[1].time"), std::string::npos) << what;
    }
}

} // namespace
