/*
 * Checks the vector types, with most of the detail on Vector3 and a shorter test that holds
 * Vector2 and Vector4 to the same rules. Much of the input sits just either side of small
 * cut-offs: lengths near 1e-5 for normalising and equality, and a product of lengths near 1e-15
 * for angles. Changing a cut-off in the library therefore flips specific rows here. The rest pins
 * the axis directions, clamping and index checks.
 */
#include "platform/base/Errors.h"
#include "platform/engine/math/Vector2.h"
#include "platform/engine/math/Vector3.h"
#include "platform/engine/math/Vector4.h"
#include "tests/engine/MathTestSupport.h"

#include <cmath>
#include <gtest/gtest.h>

namespace engine {
namespace {

using test::ExpectNear;

TEST(MathVector3, NormalisesOnlyAboveTheLengthThreshold) {
    struct Case {
        Vector3 v;
        Vector3 expected;
    };
    const Case cases[] = {
        {{3, 4, 0}, {0.6f, 0.8f, 0}},
        {{1.1e-5f, 0, 0}, {1, 0, 0}},
        {{1e-5f, 0, 0}, {0, 0, 0}},     // exactly at the threshold: not above it
        {{0, 6e-6f, 6e-6f}, {0, 0, 0}}, // 8.5e-6 long
        {{0, 8e-6f, 8e-6f}, {0, 0.70710678f, 0.70710678f}}, // 1.13e-5 long
        {{0, 0, 0}, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.v.x << "," << c.v.y << "," << c.v.z);
        ExpectNear(c.v.Normalized(), c.expected);
        // The member that returns a copy, the one that changes the vector and the static form must
        // agree, so each row runs through all three.
        Vector3 inPlace = c.v;
        inPlace.Normalize();
        ExpectNear(inPlace, c.expected);
        ExpectNear(Vector3::Normalize(c.v), c.expected);
    }
}

TEST(MathVector3, EqualityUsesTheSquaredLengthOfTheDifference) {
    struct Case {
        Vector3 delta;
        bool equal;
    };
    // The rows place the limit on the squared difference between 8.1e-11 and 1.21e-10. A test made
    // per component would wrongly accept the fourth row.
    const Case cases[] = {
        {{0, 0, 0}, true},
        {{0.9e-5f, 0, 0}, true},             // 8.1e-11 squared
        {{1.1e-5f, 0, 0}, false},            // 1.21e-10 squared
        {{0.8e-5f, 0.8e-5f, 0}, false},      // each component small, together 1.28e-10
        {{0.5e-5f, 0.5e-5f, 0.5e-5f}, true}, // 7.5e-11 squared
    };
    // Values of ordinary size show that the difference survives float rounding: near 2 the spacing
    // is about 2.4e-7 at most, far below the 1e-5 being tested.
    const Vector3 base(1.5f, -2.0f, 0.25f);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.delta.x << "," << c.delta.y << "," << c.delta.z);
        EXPECT_EQ(base + c.delta == base, c.equal);
        EXPECT_EQ(base + c.delta != base, !c.equal);
    }
}

TEST(MathVector3, AngleInDegreesWithTheZeroDenominatorThreshold) {
    struct Case {
        Vector3 a, b;
        float degrees;
    };
    const Case cases[] = {
        {Vector3::right, Vector3::up, 90},
        {Vector3::right, Vector3::left, 180},
        {Vector3::right, {2, 2, 0}, 45},
        {{1, 1, 1}, {1, 1, 1}, 0},
        {Vector3::zero, Vector3::up, 0},
        // sqrt(|a|^2 |b|^2) = 1e-16, below 1e-15: taken as zero although perpendicular.
        {{1e-8f, 0, 0}, {0, 1e-8f, 0}, 0},
        // 1e-14, above the threshold: a real right angle.
        {{1e-7f, 0, 0}, {0, 1e-7f, 0}, 90},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "expected " << c.degrees);
        EXPECT_NEAR(Vector3::Angle(c.a, c.b), c.degrees, 1e-3f);
    }
    // The sign comes from the axis: forward to right is positive about up, which matches the
    // direction of a positive AngleAxis turn. Going to left gives the same size with a minus sign.
    EXPECT_NEAR(Vector3::SignedAngle(Vector3::forward, Vector3::right, Vector3::up), 90, 1e-3f);
    EXPECT_NEAR(Vector3::SignedAngle(Vector3::forward, Vector3::left, Vector3::up), -90, 1e-3f);
}

TEST(MathVector3, CrossIsLeftHandedYUpZForward) {
    // Each product follows the cycle right, up, forward; swapping the two arguments would flip the
    // sign of the result.
    ExpectNear(Vector3::Cross(Vector3::up, Vector3::forward), Vector3::right);
    ExpectNear(Vector3::Cross(Vector3::right, Vector3::up), Vector3::forward);
    ExpectNear(Vector3::Cross(Vector3::forward, Vector3::right), Vector3::up);
    EXPECT_FLOAT_EQ(Vector3::Dot({1, 2, 3}, {4, -5, 6}), 12);
}

TEST(MathVector3, MoveTowards) {
    struct Case {
        Vector3 current, target;
        float maxStep;
        Vector3 expected;
    };
    // The target is 5 away, so a step of 1 covers a fifth of the way: (3, 4, 0) / 5. Steps of 5
    // and 10 both end on the target without passing it.
    const Case cases[] = {
        {{1, 1, 1}, {1, 1, 1}, -5, {1, 1, 1}}, // equal: target even for a negative step
        {{0, 0, 0}, {3, 4, 0}, 5, {3, 4, 0}},  // exactly one step away
        {{0, 0, 0}, {3, 4, 0}, 10, {3, 4, 0}},
        {{0, 0, 0}, {3, 4, 0}, 1, {0.6f, 0.8f, 0}},
        {{0, 0, 0}, {3, 4, 0}, 0, {0, 0, 0}},
        {{0, 0, 0}, {3, 4, 0}, -1, {-0.6f, -0.8f, 0}}, // a negative step moves away
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "step " << c.maxStep);
        ExpectNear(Vector3::MoveTowards(c.current, c.target, c.maxStep), c.expected);
    }
}

TEST(MathVector3, ProjectionsLerpAndClamp) {
    const Vector3 v(1, 2, 3);
    // The vector projected onto need not have unit length: the dot product 4 over the squared
    // length 4 gives 1, times (0, 2, 0).
    ExpectNear(Vector3::Project(v, {0, 2, 0}), {0, 2, 0});
    ExpectNear(Vector3::ProjectOnPlane(v, {0, 2, 0}), {1, 0, 3});
    // A zero vector has no direction, and dividing by its squared length would be 0 / 0. The
    // projection is therefore zero, and the plane version below returns v unchanged.
    ExpectNear(Vector3::Project(v, Vector3::zero), Vector3::zero);
    ExpectNear(Vector3::ProjectOnPlane(v, Vector3::zero), v);
    // The part along the normal is taken away twice: the dot product is -1, so 2 is added to y.
    ExpectNear(Vector3::Reflect({1, -1, 0}, Vector3::up), {1, 1, 0});

    // The length is 5, so a limit of 2.5 halves each component; the limit of 10 below changes
    // nothing.
    ExpectNear(Vector3::ClampMagnitude({3, 4, 0}, 2.5f), {1.5f, 2, 0});
    ExpectNear(Vector3::ClampMagnitude({3, 4, 0}, 10), {3, 4, 0});

    const Vector3 a(0, 10, -2), b(4, 0, 2);
    ExpectNear(Vector3::Lerp(a, b, 0.25f), {1, 7.5f, -1});
    ExpectNear(Vector3::Lerp(a, b, 1.5f), b);
    ExpectNear(Vector3::Lerp(a, b, -1), a);
    // The step from a to b is (4, -10, 4); one and a half times that added to a gives (6, -5, 4).
    ExpectNear(Vector3::LerpUnclamped(a, b, 1.5f), {6, -5, 4});
    ExpectNear(Vector3::Min(a, b), {0, 0, -2});
    ExpectNear(Vector3::Max(a, b), {4, 10, 2});
    ExpectNear(Vector3::Scale(a, b), {0, 0, -4});
    EXPECT_FLOAT_EQ(Vector3::Distance(Vector3::zero, {2, 3, 6}), 7);
}

TEST(MathVector3, IndexingChecksItsRange) {
    Vector3 v(1, 2, 3);
    v[2] = 5;
    // The write through the index changed the third component, so the sum is 1 + 2 + 5.
    EXPECT_EQ(v[0] + v[1] + v[2], 8);
    EXPECT_THROW(v[3], IndexOutOfRangeException);
    EXPECT_THROW(v[-1], IndexOutOfRangeException);
}

TEST(MathVector2And4, FollowTheSameConventions) {
    EXPECT_EQ(Vector2(1e-5f, 0).Normalized(), Vector2::zero);
    EXPECT_NEAR(Vector2(0, 1.1e-5f).Normalized().y, 1, 1e-6f);
    EXPECT_TRUE(Vector2(1, 1) == Vector2(1 + 0.9e-5f, 1));
    // Each component alone would pass, but together they give 1.28e-10 squared. The Vector4 check
    // below adds three components of 0.6e-5 to 1.08e-10, also just over.
    EXPECT_FALSE(Vector2(1, 1) == Vector2(1 + 0.8e-5f, 1 + 0.8e-5f));
    EXPECT_NEAR(Vector2::Angle({1, 0}, {-1, 1}), 135, 1e-3f);
    EXPECT_EQ(Vector2::Angle({1e-8f, 0}, {0, 1e-8f}), 0);
    EXPECT_NEAR(Vector2::MoveTowards({0, 0}, {0, 4}, 1).y, 1, 1e-6f);

    EXPECT_EQ(Vector4(1e-5f, 0, 0, 0).Normalized(), Vector4::zero);
    EXPECT_NEAR(Vector4(0, 0, 0, 2).Normalized().w, 1, 1e-6f);
    EXPECT_FALSE(Vector4(0, 0, 0, 0) == Vector4(0.6e-5f, 0.6e-5f, 0.6e-5f, 0));
    EXPECT_FLOAT_EQ(Vector4::Dot({1, 2, 3, 4}, {1, 1, 1, 1}), 10);
    // The conversion drops w and does not divide by it.
    EXPECT_EQ(static_cast<Vector3>(Vector4(1, 2, 3, 4)), Vector3(1, 2, 3));
    EXPECT_THROW(Vector4()[4], IndexOutOfRangeException);
    EXPECT_THROW(Vector2()[2], IndexOutOfRangeException);
}

} // namespace
} // namespace engine
