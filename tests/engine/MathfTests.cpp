/*
 * Checks the scalar helpers with tables of calls and expected results. The calls run while each
 * table is being built, and the loop then only compares, using the name column to tell which call
 * failed. Angles are in degrees. The cases concentrate on wrapping, clamping, halves in rounding
 * and comparison near zero, where a simpler formula would give a different answer.
 */
#include "platform/engine/math/Mathf.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(Mathf, WrappingAndAngles) {
    struct Case {
        const char* name;
        float actual, expected;
    };
    // Repeat stays at or above 0 for negative input: -0.5 + 2 = 1.5. PingPong runs up and back
    // down, so 5 with length 2 is 1 into its second round trip. LerpAngle does not wrap its
    // result, 350 + 20 / 2 = 360, while MoveTowardsAngle returns the target itself, 10 and not
    // 370, once the step covers the 20 degrees left.
    const Case cases[] = {
        {"Repeat(5.5, 2)", Mathf::Repeat(5.5f, 2), 1.5f},
        {"Repeat(-0.5, 2)", Mathf::Repeat(-0.5f, 2), 1.5f},
        {"Repeat(4, 2)", Mathf::Repeat(4, 2), 0},
        {"PingPong(1.5, 2)", Mathf::PingPong(1.5f, 2), 1.5f},
        {"PingPong(3, 2)", Mathf::PingPong(3, 2), 1},
        {"PingPong(5, 2)", Mathf::PingPong(5, 2), 1},
        {"DeltaAngle(10, 350)", Mathf::DeltaAngle(10, 350), -20},
        {"DeltaAngle(350, 10)", Mathf::DeltaAngle(350, 10), 20},
        {"DeltaAngle(0, 540)", Mathf::DeltaAngle(0, 540), 180},
        {"DeltaAngle(-720, 45)", Mathf::DeltaAngle(-720, 45), 45},
        {"LerpAngle(350, 10, 0.5)", Mathf::LerpAngle(350, 10, 0.5f), 360},
        {"LerpAngle(0, 90, 2)", Mathf::LerpAngle(0, 90, 2), 90},
        {"MoveTowardsAngle(350, 10, 5)", Mathf::MoveTowardsAngle(350, 10, 5), 355},
        {"MoveTowardsAngle(350, 10, 30)", Mathf::MoveTowardsAngle(350, 10, 30), 10},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(c.actual, c.expected, 1e-4f) << c.name;
}

TEST(Mathf, InterpolationAndClamping) {
    struct Case {
        const char* name;
        float actual, expected;
    };
    // InverseLerp accepts reversed ends: (3.5 - 4) / (2 - 4) = 0.25. With equal ends it gives 0
    // instead of dividing by zero. SmoothStep at 0.25 is 0.1875 - 0.03125.
    const Case cases[] = {
        {"Lerp(2, 4, 1.5)", Mathf::Lerp(2, 4, 1.5f), 4},
        {"Lerp(2, 4, 0.25)", Mathf::Lerp(2, 4, 0.25f), 2.5f},
        {"LerpUnclamped(2, 4, -1)", Mathf::LerpUnclamped(2, 4, -1), 0},
        {"InverseLerp(2, 4, 3)", Mathf::InverseLerp(2, 4, 3), 0.5f},
        {"InverseLerp(2, 4, 9)", Mathf::InverseLerp(2, 4, 9), 1},
        {"InverseLerp(4, 2, 3.5)", Mathf::InverseLerp(4, 2, 3.5f), 0.25f},
        {"InverseLerp(2, 2, 3)", Mathf::InverseLerp(2, 2, 3), 0},
        {"SmoothStep(0, 1, 0.25)", Mathf::SmoothStep(0, 1, 0.25f), 0.15625f}, // 3t^2 - 2t^3
        {"SmoothStep(10, 20, 0.5)", Mathf::SmoothStep(10, 20, 0.5f), 15},
        {"SmoothStep(0, 1, 3)", Mathf::SmoothStep(0, 1, 3), 1},
        {"MoveTowards(0, 10, 3)", Mathf::MoveTowards(0, 10, 3), 3},
        {"MoveTowards(0, 2, 3)", Mathf::MoveTowards(0, 2, 3), 2},
        {"MoveTowards(0, -10, 3)", Mathf::MoveTowards(0, -10, 3), -3},
        {"Clamp(-1, 0, 5)", Mathf::Clamp(-1.0f, 0, 5), 0},
        {"Clamp01(1.5)", Mathf::Clamp01(1.5f), 1},
        {"Sign(0)", Mathf::Sign(0), 1},
        {"Sign(-0.1)", Mathf::Sign(-0.1f), -1},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(c.actual, c.expected, 1e-6f) << c.name;
}

TEST(Mathf, RoundingGoesToEvenAtHalves) {
    // A tie goes to the even neighbour, so 2.5 goes down and 3.5 goes up; 2.51 is no tie and
    // rounds as usual.
    EXPECT_EQ(Mathf::RoundToInt(2.5f), 2);
    EXPECT_EQ(Mathf::RoundToInt(3.5f), 4);
    EXPECT_EQ(Mathf::RoundToInt(-2.5f), -2);
    EXPECT_EQ(Mathf::RoundToInt(2.51f), 3);
    EXPECT_EQ(Mathf::FloorToInt(-0.5f), -1);
    EXPECT_EQ(Mathf::CeilToInt(-0.5f), 0);
    EXPECT_EQ(Mathf::NextPowerOfTwo(100), 128);
    // A value that is already a power of two is returned as it is, not doubled.
    EXPECT_EQ(Mathf::NextPowerOfTwo(256), 256);
    EXPECT_TRUE(Mathf::IsPowerOfTwo(256));
    // Zero needs its own check, because the common bit test n & (n - 1) would accept it.
    EXPECT_FALSE(Mathf::IsPowerOfTwo(0));
}

TEST(Mathf, ApproximatelyIsRelative) {
    // Floats just above 1 are about 1.2e-7 apart, so this is one step away from 1.
    EXPECT_TRUE(Mathf::Approximately(1.0f, 1.0f + 1e-7f));
    EXPECT_FALSE(Mathf::Approximately(1.0f, 1.00001f));
    // A gap of 0.5 passes because it is only 5e-7 of the value, while the smaller gap of 1e-5 at 1
    // fails above.
    EXPECT_TRUE(Mathf::Approximately(1e6f, 1e6f + 0.5f));
    EXPECT_FALSE(Mathf::Approximately(0.0f, 1e-30f));
    EXPECT_TRUE(Mathf::Approximately(0.0f, 0.0f));
    EXPECT_NEAR(90 * Mathf::Deg2Rad, Mathf::PI / 2, 1e-7f);
    EXPECT_FLOAT_EQ(Mathf::Rad2Deg, 57.29578f);
}

} // namespace
} // namespace engine
