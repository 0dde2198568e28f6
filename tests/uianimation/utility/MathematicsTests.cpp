/*
 * Checks the maths helpers against values worked out by hand: interpolation and easing, fractional
 * parts, Bezier curves, tag stripping, regex creation and pivot changes. Tables of named cases
 * cover the scalar and text functions, so a failure says which input broke. The curve tests use
 * points with no symmetry, which exposes swapped arguments. Most tests are pure calculations; the
 * pivot test alone needs a live player and a scene object.
 */
#include "platform/base/Errors.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Player.h"
#include "platform/engine/RectTransform.h"
#include "src/uianimation/utility/Mathematics.h"

#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <vector>

namespace KelvaraUISystem {
namespace {

using engine::Vector2;
using engine::Vector3;
using M = Mathematics;

void ExpectNear(const Vector2& actual, const Vector2& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-5f);
    EXPECT_NEAR(actual.y, expected.y, 1e-5f);
}

// Ten times looser than the 2D version.
void ExpectNear(const Vector3& actual, const Vector3& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

// One row of the scalar table. `actual` is computed while the table is being built, so all the
// calls have run before the first comparison.
struct ScalarCase {
    const char* name;
    float actual;
    float expected;
};

TEST(MathematicsTest, ScalarValues) {
    // Inputs outside 0 to 1 are extrapolated, not clamped: EaseOutQuad at 2 gives 1 - (1 - 2)^2 =
    // 0. Frac measures from the whole number below, so -3.5 gives -3.5 - (-4) = 0.5, never a
    // negative result. From 2^23 upwards a float has no fraction, so the values near and beyond
    // the int range must give 0.
    const ScalarCase cases[] = {
        {"LerpFloat no clamping above", M::LerpFloat(0, 10, 1.5f), 15},
        {"LerpFloat no clamping below", M::LerpFloat(2, 4, -1), 0},
        {"LerpFloat reversed", M::LerpFloat(10, 0, 0.25f), 7.5f},
        {"EaseInQuad half", M::EaseInQuad(0, 1, 0.5f), 0.25f},
        {"EaseOutQuad half", M::EaseOutQuad(0, 1, 0.5f), 0.75f},
        {"EaseInCubic half", M::EaseInCubic(0, 1, 0.5f), 0.125f},
        {"EaseOutCubic half", M::EaseOutCubic(0, 1, 0.5f), 0.875f},
        {"EaseInQuart half", M::EaseInQuart(0, 1, 0.5f), 0.0625f},
        {"EaseOutQuart half", M::EaseOutQuart(0, 1, 0.5f), 0.9375f},
        {"EaseInQuad offset range", M::EaseInQuad(2, 6, 0.5f), 3},
        {"EaseOutQuad offset range", M::EaseOutQuad(2, 6, 0.5f), 5},
        {"EaseOutCubic offset range", M::EaseOutCubic(2, 6, 0.5f), 5.5f},
        {"EaseOutQuart offset range", M::EaseOutQuart(2, 6, 0.5f), 5.75f},
        {"EaseInQuad extrapolates", M::EaseInQuad(0, 1, 2), 4},
        {"EaseOutQuad extrapolates", M::EaseOutQuad(0, 1, 2), 0},
        {"EaseInCubic extrapolates below", M::EaseInCubic(0, 1, -1), -1},
        {"Frac positive", M::Frac(2.75f), 0.75f},
        {"Frac negative", M::Frac(-0.25f), 0.75f},
        {"Frac negative whole part", M::Frac(-3.5f), 0.5f},
        {"Frac whole", M::Frac(5), 0},
        {"Frac negative whole", M::Frac(-3), 0},
        {"Frac int minimum", M::Frac(-2147483648.0f), 0},
        {"Frac largest float below 2^31", M::Frac(2147483520.0f), 0},
        {"Frac beyond int range", M::Frac(3e9f), 0},
        {"Frac beyond int range negative", M::Frac(-3e9f), 0},
        {"Frac huge", M::Frac(1e30f), 0},
    };
    for (const ScalarCase& c : cases)
        EXPECT_NEAR(c.actual, c.expected, 1e-5f) << c.name;
}

TEST(MathematicsTest, EveryEasingGoesFromStartToEnd) {
    using Ease = float (*)(float, float, float);
    // The functions share one signature, so a plain table of pointers covers them all. A new
    // easing has to be added here to be checked.
    const Ease easings[] = {M::EaseInQuad,   M::EaseOutQuad, M::EaseInCubic,
                            M::EaseOutCubic, M::EaseInQuart, M::EaseOutQuart};
    for (std::size_t i = 0; i < std::size(easings); ++i) {
        // The range runs downwards and across zero, so an easing that assumes start is below end,
        // or starts from 0, fails.
        EXPECT_FLOAT_EQ(easings[i](2, -6, 0), 2) << "easing " << i;
        EXPECT_FLOAT_EQ(easings[i](2, -6, 1), -6) << "easing " << i;
    }
}

// Infinity and NaN have no fractional part. They must not fall into the branch that gives 0 for
// large finite values such as 1e30.
TEST(MathematicsTest, FracOfNonFiniteValuesIsNaN) {
    EXPECT_TRUE(std::isnan(M::Frac(std::numeric_limits<float>::quiet_NaN())));
    EXPECT_TRUE(std::isnan(M::Frac(std::numeric_limits<float>::infinity())));
    EXPECT_TRUE(std::isnan(M::Frac(-std::numeric_limits<float>::infinity())));
}

TEST(MathematicsTest, LerpVec3ExtrapolatesEveryComponent) {
    // Half a step backwards from the start: x = 1 - 0.5 x 2 = 0, y = 2 - 0.5 x 4 = 0, z = 3 + 0.5
    // x 4 = 5.
    ExpectNear(M::LerpVec3({1, 2, 3}, {3, 6, -1}, -0.5f), {0, 0, 5});
    ExpectNear(M::LerpVec3({1, 2, 3}, {3, 6, -1}, 2), {5, 10, -5});
}

// Distinct points, so that a swapped argument shows. The weights at t = 0.25 (u = 0.75):
// quadratic 0.5625, 0.375, 0.0625; cubic 0.421875, 0.421875, 0.140625, 0.015625.
const Vector3 kStart{1, -2, 4}, kEnd{9, 6, -8}, kC1{-3, 5, 2}, kC2{7, 1, 10};

// The parameters are start, end, control, not the order in which the curve meets them. Passing the
// control second still compiles, as the types are equal, but bends the curve to the wrong end
// point.
TEST(MathematicsTest, QuadraticBezierTakesTheEndBeforeTheControl) {
    ExpectNear(M::QuadraticBezier3(kStart, kEnd, kC1, 0), kStart);
    ExpectNear(M::QuadraticBezier3(kStart, kEnd, kC1, 1), kEnd);
    ExpectNear(M::QuadraticBezier3(kStart, kEnd, kC1, 0.5f), kStart / 4 + kC1 / 2 + kEnd / 4);
    ExpectNear(M::QuadraticBezier3(kStart, kEnd, kC1, 0.25f),
               kStart * 0.5625f + kC1 * 0.375f + kEnd * 0.0625f);
    // t = 2: u = -1, weights 1, -4, 4.
    ExpectNear(M::QuadraticBezier3(kStart, kEnd, kC1, 2), kStart - kC1 * 4 + kEnd * 4);

    // The x and y of the 3D points, so the 2D version is held to the same weights.
    const Vector2 start{1, -2}, end{9, 6}, control{-3, 5};
    ExpectNear(M::QuadraticBezier2(start, end, control, 0), start);
    ExpectNear(M::QuadraticBezier2(start, end, control, 1), end);
    ExpectNear(M::QuadraticBezier2(start, end, control, 0.25f),
               start * 0.5625f + control * 0.375f + end * 0.0625f);
}

// Both end points come first here as well, followed by the control nearer the start and then the
// one nearer the end. At t = 0.25 the controls weigh 0.421875 and 0.140625, so exchanging them
// shows; at 0.5 both weigh 3/8 and it would not.
TEST(MathematicsTest, CubicBezierTakesTheEndBeforeBothControls) {
    ExpectNear(M::CubicBezier3(kStart, kEnd, kC1, kC2, 0), kStart);
    ExpectNear(M::CubicBezier3(kStart, kEnd, kC1, kC2, 1), kEnd);
    ExpectNear(M::CubicBezier3(kStart, kEnd, kC1, kC2, 0.5f),
               kStart / 8 + kC1 * 3 / 8 + kC2 * 3 / 8 + kEnd / 8);
    ExpectNear(M::CubicBezier3(kStart, kEnd, kC1, kC2, 0.25f),
               kStart * 0.421875f + kC1 * 0.421875f + kC2 * 0.140625f + kEnd * 0.015625f);

    const Vector2 start{1, -2}, end{9, 6}, c1{-3, 5}, c2{7, 1};
    ExpectNear(M::CubicBezier2(start, end, c1, c2, 0.5f),
               start / 8 + c1 * 3 / 8 + c2 * 3 / 8 + end / 8);
    ExpectNear(M::CubicBezier2(start, end, c1, c2, 0.25f),
               start * 0.421875f + c1 * 0.421875f + c2 * 0.140625f + end * 0.015625f);
    // t = -1: u = 2, weights 8, -12, 6, -1.
    ExpectNear(M::CubicBezier2(start, end, c1, c2, -1), start * 8 - c1 * 12 + c2 * 6 - end);
}

TEST(MathematicsTest, ExtractTagsRemovesEveryTag) {
    struct Case {
        std::string input;
        std::string expected;
    };
    // A tag runs from a `<` to the next `>` outside quotes. A `>` inside quotes does not end it,
    // and an apostrophe inside double quotes opens nothing. The contents are not examined, so "< 2
    // and 3 >" counts as a tag. Without a closing `>`, or with a quote left open, the text stays
    // as it is. In "<<b>>" the match starts at the first `<` and ends at the first `>`, leaving
    // one `>`.
    const std::vector<Case> cases = {
        {"a<b>c</b>", "ac"},
        {"<x t='>'>y", "y"},
        {R"(<a href="x>y">link</a>)", "link"},
        {R"(<a t="it's">q</a>)", "q"},
        {"plain text", "plain text"},
        {"", ""},
        {"<>", ""},
        {"1 < 2 and 3 > 2", "1  2"},
        {"a < b", "a < b"},
        {"<<b>>", ">"},
        {R"(<a "b>c)", R"(<a "b>c)"},
        {"<color=#ff0000>红色</color>文字", "红色文字"},
        {"line<br/>\nnext", "line\nnext"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(M::ExtractTags(c.input), c.expected) << "input: " << c.input;
}

// A matcher whose recursion or backtracking grows with the length of the tag could run out of
// stack or hit a limit on this input.
TEST(MathematicsTest, ExtractTagsCopesWithAVeryLongTag) {
    const std::string input = "<" + std::string(200000, 'a') + ">tail";
    EXPECT_EQ(M::ExtractTags(input), "tail");
}

TEST(MathematicsTest, GenerateRegexMakesAWorkingExpression) {
    const Regex regex = M::GenerateRegex(R"((?<word>\w+)@(?<=@)(\d+))");
    EXPECT_EQ(regex.Pattern(), R"((?<word>\w+)@(?<=@)(\d+))");
    EXPECT_TRUE(regex.IsMatch("see item@42 here"));
    EXPECT_FALSE(regex.IsMatch("item@x"));
    // Groups are numbered from left to right with named ones included, so `word` is group 1 and
    // the digits are group 2. An engine that numbers named groups last would put the digits in
    // `$1`.
    EXPECT_EQ(regex.Replace("a@1 b@22", "${word}#$2"), "a#1 b#22");
    // A bad pattern fails when the expression is made, not at its first match.
    EXPECT_THROW(M::GenerateRegex("(unclosed"), engine::ArgumentException);
}

TEST(MathematicsTest, ChangePivotKeepsTheRectangleInPlace) {
    engine::Player player;
    auto object = engine::GameObject::Create<engine::RectTransform>("Panel");
    auto rect = object->GetComponent<engine::RectTransform>();
    rect->SetSizeDelta(Vector2(200.0f, 100.0f));
    rect->SetAnchoredPosition(Vector2(0.0f, 0.0f));
    // Local points are measured from the pivot, so with a central pivot the lower-left corner of a
    // 200 by 100 rectangle is (-100, -50). Its world position is taken before the pivot changes,
    // for comparison afterwards.
    const Vector3 cornerBefore = rect->TransformPoint(Vector3(-100.0f, -50.0f, 0.0f));

    M::ChangePivot(*rect, Vector2(0.0f, 0.0f));
    ExpectNear(rect->GetPivot(), Vector2(0.0f, 0.0f));
    ExpectNear(rect->GetAnchoredPosition(), Vector2(-100.0f, -50.0f));
    // The lower-left corner is now the pivot itself and has not moved.
    ExpectNear(rect->TransformPoint(Vector3(0.0f, 0.0f, 0.0f)), cornerBefore);

    M::ChangePivot(*rect, Vector2(1.0f, 0.5f));
    // The pivot moves by (1, 0.5) of the size, which is (200, 50); added to (-100, -50) this gives
    // (100, 0).
    ExpectNear(rect->GetAnchoredPosition(), Vector2(100.0f, 0.0f));
}

} // namespace
} // namespace KelvaraUISystem
