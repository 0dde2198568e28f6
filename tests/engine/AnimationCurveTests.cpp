// Keyframed curves: Hermite values between keys (derived from the tangents), steps for infinite
// tangents, held values outside the keys, key order, and the trip through the serialiser.
#include "platform/base/Errors.h"
#include "platform/engine/AnimationCurve.h"
#include "platform/engine/serial/JsonArchive.h"

#include <cmath>
#include <gtest/gtest.h>
#include <string>

using namespace engine;

namespace {

struct EvalCase {
    const char* name;
    AnimationCurve curve;
    float time;
    float expected;
};

// The tweens' default: (0, 0, out 1) and (1, 1, in 1), which is the line y = t.
const AnimationCurve kDefault{Keyframe(0, 0, 0, 1), Keyframe(1, 1, 1, 0)};

TEST(AnimationCurve, Evaluate) {
    const EvalCase cases[] = {
        {"default at a quarter is linear", kDefault, 0.25f, 0.25f},
        {"default at the middle", kDefault, 0.5f, 0.5f},
        {"flat tangents ease: 3s^2 - 2s^3 at s = 0.25", AnimationCurve::EaseInOut(0, 0, 1, 1),
         0.25f, 0.15625f},
        {"span and scale: the segment is stretched over 2 s and 10 units",
         AnimationCurve::EaseInOut(2, 0, 4, 10), 3.0f, 5.0f},
        {"Linear is linear in between", AnimationCurve::Linear(0, 2, 4, 10), 1.0f, 4.0f},
        {"tangents scale with the segment length",
         AnimationCurve{Keyframe(0, 0, 0, 2), Keyframe(2, 0)}, 1.0f, 2.0f * 2.0f * 0.125f + 0.0f},
        {"before the first key holds its value", kDefault, -3.0f, 0.0f},
        {"after the last key holds its value", kDefault, 7.0f, 1.0f},
        {"an infinite out-tangent steps",
         AnimationCurve{Keyframe(0, 3, 0, INFINITY), Keyframe(1, 9)}, 0.99f, 3.0f},
        {"an infinite in-tangent steps",
         AnimationCurve{Keyframe(0, 3), Keyframe(1, 9, INFINITY, 0)}, 0.5f, 3.0f},
        {"one key is constant", AnimationCurve{Keyframe(5, 4)}, -1.0f, 4.0f},
        {"no keys is zero", AnimationCurve{}, 0.5f, 0.0f},
        {"three keys: the second segment",
         AnimationCurve{Keyframe(0, 0), Keyframe(1, 1), Keyframe(2, 3)}, 1.5f, 2.0f},
    };
    for (const EvalCase& c : cases) {
        EXPECT_NEAR(c.curve.Evaluate(c.time), c.expected, 1e-5f) << c.name;
    }
}

TEST(AnimationCurve, KeysStayInTimeOrder) {
    AnimationCurve curve{Keyframe(2, 20), Keyframe(0, 0), Keyframe(2, 99)};
    ASSERT_EQ(curve.Length(), 2);
    EXPECT_EQ(curve.Keys()[1].value, 20.0f); // the first of two keys at one time stays
    EXPECT_EQ(curve.AddKey(1, 10), 1);
    EXPECT_EQ(curve.AddKey(1, 11), -1);
    EXPECT_EQ(curve.Keys()[1].value, 10.0f);
    curve.RemoveKey(0);
    EXPECT_EQ(curve.Keys().front().time, 1.0f);
    EXPECT_THROW(curve.RemoveKey(5), ArgumentOutOfRangeException);
    // The values held outside the keys follow the edits.
    EXPECT_EQ(curve.Evaluate(0.0f), 10.0f);
    EXPECT_EQ(curve.AddKey(3, 30), 2);
    EXPECT_EQ(curve.Evaluate(5.0f), 30.0f);
}

TEST(AnimationCurve, NotANumberInIsNotANumberOut) {
    const AnimationCurve curves[] = {
        AnimationCurve{Keyframe(5, 4)}, kDefault,
        AnimationCurve{Keyframe(0, 0), Keyframe(1, 1), Keyframe(2, 3)}};
    for (const AnimationCurve& curve : curves) {
        EXPECT_TRUE(std::isnan(curve.Evaluate(NAN))) << curve.Length() << " keys";
    }
}

// Keys made in code may hold a NaN time (kept after every other key); evaluation stays inside the
// keys at any time, and gives NaN only next to such a key.
TEST(AnimationCurve, EvaluateIsSafeWithANotANumberKey) {
    AnimationCurve added{Keyframe(0, 0), Keyframe(1, 1)};
    added.AddKey(NAN, 2);
    const AnimationCurve curves[] = {
        AnimationCurve{Keyframe(0, 0), Keyframe(1, 1), Keyframe(NAN, 2)},
        AnimationCurve{Keyframe(NAN, 2), Keyframe(0, 0), Keyframe(1, 1)},
        added,
        AnimationCurve{Keyframe(0, 0), Keyframe(NAN, 2)},
    };
    for (const AnimationCurve& curve : curves) {
        for (const float time : {-1.0f, 0.0f, 0.5f, 1.0f, 2.0f, 1e30f, INFINITY, -INFINITY, NAN}) {
            const float value = curve.Evaluate(time);
            EXPECT_TRUE(std::isnan(value) || (value >= 0.0f && value <= 2.0f)) << time;
        }
    }
    EXPECT_EQ(curves[0].Keys().size(), 3u);
    EXPECT_TRUE(std::isnan(curves[1].Keys().back().time)); // sorted after the others
    EXPECT_TRUE(std::isnan(added.Keys().back().time));     // added after the others
    EXPECT_NEAR(curves[1].Evaluate(0.5f), 0.5f, 1e-6f);
}

// Data whose key times or values are not finite is refused, naming the key; infinite tangents
// (steps) are still read.
TEST(AnimationCurve, ReadingRefusesKeysThatAreNotFinite) {
    struct Case {
        const char* keys;
        const char* named;
    };
    const Case cases[] = {
        {R"([{"time": 0, "value": 0}, {"time": "NaN", "value": 1}])", "keys[1].time"},
        {R"([{"time": "Infinity", "value": 1}])", "keys[0].time"},
        {R"([{"time": 0, "value": "-Infinity"}])", "keys[0].value"},
        {R"([{"time": 0, "value": "NaN"}])", "keys[0].value"},
    };
    for (const Case& c : cases) {
        AnimationCurve curve{Keyframe(0, 0), Keyframe(1, 1)};
        try {
            JsonArchive::ReadText(std::string(R"({"keys": )") + c.keys + "}", curve);
            ADD_FAILURE() << c.keys << " was read";
        } catch (const FormatException& e) {
            EXPECT_NE(std::string(e.what()).find(c.named), std::string::npos) << e.what();
        }
    }
    AnimationCurve step;
    JsonArchive::ReadText(
        R"({"keys": [{"time": 0, "value": 3, "outTangent": "Infinity"}, {"time": 1, "value": 9}]})",
        step);
    EXPECT_EQ(step.Evaluate(0.5f), 3.0f);
}

TEST(AnimationCurve, SurvivesTheSerialiser) {
    AnimationCurve curve{Keyframe(0, 0, 0, 1), Keyframe(0.5f, 2, INFINITY, -1),
                         Keyframe(1, 1, 1, 0)};
    const nlohmann::json data = JsonArchive::Write(curve);
    EXPECT_EQ(data["keys"][1]["inTangent"], "Infinity");
    AnimationCurve back;
    JsonArchive::Read(data, back);
    EXPECT_EQ(back, curve);
    // Hand-written keys out of order come back sorted.
    JsonArchive::ReadText(R"({"keys": [{"time": 1, "value": 5}, {"time": 0, "value": 1}]})", back);
    EXPECT_EQ(back.Keys().front().value, 1.0f);
    EXPECT_EQ(back.Evaluate(1.0f), 5.0f);
}

} // namespace
