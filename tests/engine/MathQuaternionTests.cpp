/*
 * Checks how quaternions are built, combined, interpolated and read back as angles. Most
 * comparisons turn vectors and compare where they land, because q and -q describe the same
 * rotation and one rotation can have several sets of Euler angles. The early tests fix the turning
 * direction and the Euler order; later expectations are written with AngleAxis and Euler, so they
 * depend on those conventions holding. Degenerate input, such as zero axes, opposite directions
 * and non-finite components, is checked beside the ordinary cases.
 */
#include "platform/engine/math/Mathf.h"
#include "platform/engine/math/Quaternion.h"
#include "tests/engine/MathTestSupport.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace engine {
namespace {

using test::ExpectNear;
using test::ExpectSameRotation;

// About 0.7071, not 0.5: the sine and cosine of 45 degrees, and so the two nonzero components of a
// quarter turn about a main axis.
const float kHalf = std::sqrt(0.5f);

TEST(MathQuaternion, QuarterTurnsAboutEachAxisAreClockwiseLookingAlongTheAxis) {
    struct Case {
        Vector3 axis, v, expected;
    };
    const Case cases[] = {
        {Vector3::up, Vector3::forward, Vector3::right},
        {Vector3::up, Vector3::right, Vector3::back},
        {Vector3::right, Vector3::up, Vector3::forward},
        {Vector3::right, Vector3::forward, Vector3::down},
        {Vector3::forward, Vector3::right, Vector3::up},
        {Vector3::forward, Vector3::up, Vector3::left},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "axis " << c.axis.x << c.axis.y << c.axis.z);
        ExpectNear(Quaternion::AngleAxis(90, c.axis) * c.v, c.expected);
        ExpectNear(Quaternion::AngleAxis(90, c.axis * 3.0f) * c.v, c.expected); // axis normalised
        // With a single nonzero angle the order of the Euler turns does not matter, so this must
        // agree with AngleAxis for each main axis.
        ExpectNear(Quaternion::Euler(c.axis * 90.0f) * c.v, c.expected);
    }
    // A zero axis gives no direction to turn about, so the angle is ignored.
    ExpectSameRotation(Quaternion::AngleAxis(30, Vector3::zero), Quaternion::identity);
}

TEST(MathQuaternion, EulerAppliesZThenXThenY) {
    // Z then X then Y: up -> left (z), unchanged (x = 0), left -> forward (y).
    ExpectNear(Quaternion::Euler(0, 90, 90) * Vector3::up, Vector3::forward);
    // forward -> down (x), down stays down (y).
    ExpectNear(Quaternion::Euler(90, 90, 0) * Vector3::forward, Vector3::down);

    // These include a pitch of exactly 90 degrees and one of 400, past a full turn.
    const Vector3 triples[] = {{30, 45, 60}, {-20, 170, 95}, {90, 10, -30}, {400, -15, 5}};
    for (const Vector3& e : triples) {
        SCOPED_TRACE(testing::Message() << e.x << "," << e.y << "," << e.z);
        // The rightmost factor acts on the vector first, so this product reads z, then x, then y
        // from right to left.
        const Quaternion composed = Quaternion::AngleAxis(e.y, Vector3::up) *
                                    Quaternion::AngleAxis(e.x, Vector3::right) *
                                    Quaternion::AngleAxis(e.z, Vector3::forward);
        ExpectSameRotation(Quaternion::Euler(e), composed);
    }
}

TEST(MathQuaternion, EulerAnglesAreReportedIn0To360) {
    struct Case {
        Vector3 input, reported;
    };
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 0}},
        {{30, 45, 60}, {30, 45, 60}},
        {{-30, -45, -60}, {330, 315, 300}},
        {{10, 370, -10}, {10, 10, 350}},
        // Beyond the x range of +-90 the same rotation reads as (180 - x, y + 180, z + 180).
        {{100, 0, 0}, {80, 180, 180}},
        // At the poles y and z turn about the same axis; z reads 0 and y carries y - z (x = 90)
        // or y + z (x = -90).
        {{90, 30, 20}, {90, 10, 0}},
        {{-90, 30, 20}, {270, 50, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.input.x << "," << c.input.y << "," << c.input.z);
        const Vector3 e = Quaternion::Euler(c.input).eulerAngles();
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(e[i], 0.0f);
            EXPECT_LT(e[i], 360.0f);
            // The wrapped difference is compared because an angle expected to be 0 may come back
            // just under 360. The two checks above hold the range separately, as DeltaAngle alone
            // would accept 360 or -30 for 330.
            EXPECT_NEAR(Mathf::DeltaAngle(e[i], c.reported[i]), 0, 2e-3f) << "component " << i;
        }
    }
}

TEST(MathQuaternion, EulerAnglesRoundTripIncludingNearThePoles) {
    const float xs[] = {-90, -89.99f, -89.9f, -45, 0, 12.5f, 89.9f, 89.99f, 90, 135, 270};
    const float others[] = {-170, -30, 0, 45, 179};
    for (float x : xs) {
        for (float y : others) {
            for (float z : others) {
                SCOPED_TRACE(testing::Message() << x << "," << y << "," << z);
                const Quaternion q = Quaternion::Euler(x, y, z);
                // The rotations are compared, not the angles, since the angles need not come back
                // as given: a pitch of 135 reads as 180 - 135 = 45 with y and z turned by 180. The
                // tolerance is wider than the helper's default, for input within a hundredth of a
                // degree of the poles.
                ExpectSameRotation(Quaternion::Euler(q.eulerAngles()), q, 1e-4f);
            }
        }
    }
}

TEST(MathQuaternion, LookRotation) {
    struct Case {
        Vector3 forward, upwards;
        Quaternion expected;
    };
    // In the row with upwards {3, 1, 0}, taking away the 3 along forward leaves (0, 1, 0), so the
    // result equals that for plain up. In the row that looks forward with right as upwards, the
    // view rolls by -90, because +90 about forward takes up to left.
    const Case cases[] = {
        {Vector3::forward, Vector3::up, Quaternion::identity},
        {Vector3::right, Vector3::up, Quaternion::AngleAxis(90, Vector3::up)},
        {{1, 0, 1}, Vector3::up, Quaternion::AngleAxis(45, Vector3::up)},
        {Vector3::back, Vector3::up, Quaternion::AngleAxis(180, Vector3::up)},
        // Up not perpendicular to forward: only its part across forward counts.
        {Vector3::right, {3, 1, 0}, Quaternion::AngleAxis(90, Vector3::up)},
        // Looking up with the top of the view towards the back: a pitch of -90 about x.
        {Vector3::up, Vector3::back, Quaternion::Euler(-90, 0, 0)},
        {Vector3::forward, Vector3::right, Quaternion::AngleAxis(-90, Vector3::forward)},
        // Forward along upwards: the shortest turn from z onto forward.
        {Vector3::down, Vector3::up, Quaternion::AngleAxis(90, Vector3::right)},
        {Vector3::zero, Vector3::up, Quaternion::identity},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.forward.x << "," << c.forward.y << "," << c.forward.z);
        const Quaternion q = Quaternion::LookRotation(c.forward, c.upwards);
        ExpectSameRotation(q, c.expected);
        // Comparing turned axes does not state the length directly, so the unit length is checked
        // here, including for the unnormalised {1, 0, 1} and the zero forward.
        EXPECT_NEAR(Quaternion::Dot(q, q), 1, 1e-5f);
    }
    // Without a second argument the result must match a level turn of 90 degrees about y.
    ExpectSameRotation(Quaternion::LookRotation(Vector3::right), Quaternion::Euler(0, 90, 0));
}

TEST(MathQuaternion, FromToRotationTakesTheShortestTurn) {
    struct Case {
        Vector3 from, to;
        float degrees;
    };
    // The lengths differ on purpose, since only directions should count. For opposite vectors many
    // axes give a shortest turn of 180 degrees, so the test fixes no particular one.
    const Case cases[] = {
        {Vector3::forward, Vector3::right, 90}, {{2, 0, 0}, {0, 0, 3}, 90},
        {{1, 1, 0}, Vector3::up, 45},           {Vector3::up, Vector3::up, 0},
        {Vector3::right, Vector3::left, 180},   {Vector3::up, {0, -2, 0}, 180},
        {{1, 2, 3}, {-1, -2, -3}, 180},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "expected " << c.degrees);
        const Quaternion q = Quaternion::FromToRotation(c.from, c.to);
        // A rotation keeps length, so both sides are normalised before comparing.
        ExpectNear(q * c.from.Normalized(), c.to.Normalized());
        float angle;
        Vector3 axis;
        q.ToAngleAxis(angle, axis);
        EXPECT_NEAR(angle, c.degrees, 1e-2f);
        // A turn of 0 degrees has no axis worth checking.
        if (c.degrees > 0) {
            // An axis at right angles to the start vector means no extra twist about it; the end
            // direction alone would not reveal such a twist.
            EXPECT_NEAR(Vector3::Dot(axis, c.from.Normalized()), 0, 1e-5f); // a pure turn
        }
    }
    ExpectSameRotation(Quaternion::FromToRotation(Vector3::forward, Vector3::right),
                       Quaternion::AngleAxis(90, Vector3::up));
    ExpectSameRotation(Quaternion::FromToRotation(Vector3::zero, Vector3::up),
                       Quaternion::identity);
}

TEST(MathQuaternion, SlerpTurnsAtConstantSpeedAlongTheShortArc) {
    const Quaternion a = Quaternion::identity;
    const Quaternion b = Quaternion::AngleAxis(90, Vector3::up);
    ExpectSameRotation(Quaternion::Slerp(a, b, 0.5f), Quaternion::AngleAxis(45, Vector3::up));
    ExpectSameRotation(Quaternion::Slerp(a, b, 0.25f), Quaternion::AngleAxis(22.5f, Vector3::up));
    // The same rotation written negated still takes the 45 degree half-way, not 135.
    const Quaternion negatedB(-b.x, -b.y, -b.z, -b.w);
    // The dot product of a and negatedB is -cos 45, about -0.7071; the negative sign shows that
    // the direct path is the long one.
    ExpectSameRotation(Quaternion::Slerp(a, negatedB, 0.5f),
                       Quaternion::AngleAxis(45, Vector3::up));
    // The factor 2 is clamped to 1 and stops at b. The unclamped form below carries on past its
    // end: twice 45 degrees gives 90.
    ExpectSameRotation(Quaternion::Slerp(a, b, 2), b);
    ExpectSameRotation(Quaternion::SlerpUnclamped(a, Quaternion::AngleAxis(45, Vector3::up), 2), b);
    ExpectSameRotation(Quaternion::Slerp(b, b, 0.3f), b);
}

TEST(MathQuaternion, LerpIsNormalisedLinearAndClamped) {
    const Quaternion a = Quaternion::identity;
    const Quaternion b = Quaternion::AngleAxis(90, Vector3::up);
    // Symmetric at the midpoint...
    ExpectSameRotation(Quaternion::Lerp(a, b, 0.5f), Quaternion::AngleAxis(45, Vector3::up));
    // ...but not constant speed: at a quarter, atan(0.25 sin45 / (0.75 + 0.25 cos45)) halved.
    const float expected =
        2.0f * std::atan(0.25f * kHalf / (0.75f + 0.25f * kHalf)) * Mathf::Rad2Deg;
    // The numbers are 0.1768 / 0.9268, whose arctangent is about 10.8 degrees. Doubled, that is
    // about 21.6, against the 22.5 Slerp gives at a quarter.
    ExpectSameRotation(Quaternion::Lerp(a, b, 0.25f), Quaternion::AngleAxis(expected, Vector3::up));
    ExpectSameRotation(Quaternion::Lerp(a, b, 1.5f), b);
    ExpectSameRotation(Quaternion::Lerp(a, b, -1), a);
    const Quaternion l = Quaternion::Lerp(a, Quaternion(-b.x, -b.y, -b.z, -b.w), 0.5f);
    ExpectSameRotation(l, Quaternion::AngleAxis(45, Vector3::up));
    // Blending two unit quaternions straight gives a shorter one, so this shows that the result
    // was brought back to length 1.
    EXPECT_NEAR(Quaternion::Dot(l, l), 1, 1e-6f);
}

TEST(MathQuaternion, RotateTowardsAngleInverseAndProducts) {
    const Quaternion b = Quaternion::AngleAxis(90, Vector3::up);
    ExpectSameRotation(Quaternion::RotateTowards(Quaternion::identity, b, 30),
                       Quaternion::AngleAxis(30, Vector3::up));
    // The limit of 120 exceeds the 90 degrees left, so the turn stops at the target instead of
    // passing it.
    ExpectSameRotation(Quaternion::RotateTowards(Quaternion::identity, b, 120), b);
    EXPECT_NEAR(Quaternion::Angle(Quaternion::identity, b), 90, 1e-3f);
    // Both signs stand for one rotation, so the angle between them is 0, not 360.
    EXPECT_NEAR(Quaternion::Angle(b, Quaternion(-b.x, -b.y, -b.z, -b.w)), 0, 1e-3f);

    const Quaternion q = Quaternion::Euler(20, -70, 135);
    const Quaternion r = Quaternion::Euler(-45, 10, 5);
    const Vector3 v(1, -2, 0.5f);
    ExpectNear(Quaternion::Inverse(q) * (q * v), v);
    ExpectSameRotation(q * Quaternion::Inverse(q), Quaternion::identity);
    // The product applies r first and q second, the same order as nesting the two turns.
    ExpectNear((q * r) * v, q * (r * v));
    EXPECT_NEAR((q * v).Magnitude(), v.Magnitude(), 1e-5f);

    EXPECT_TRUE(Quaternion::Normalize(Quaternion(0, 0, 0, 0)) == Quaternion::identity);
    // No direction either, so that a rotation read from outside data stays a rotation.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // Dividing by a NaN or infinite length would leave NaN in the components. The check below
    // compares each component exactly, so an identity with any error fails.
    for (const Quaternion& q :
         {Quaternion(nan, 0, 0, 0), Quaternion(0, 0, 0, inf), Quaternion(inf, -inf, 0, 1)}) {
        const Quaternion n = Quaternion::Normalize(q);
        EXPECT_TRUE(n.x == 0 && n.y == 0 && n.z == 0 && n.w == 1);
    }
    // The length is the square root of 8, about 2.828, and 2 / 2.828 is about 0.7071.
    const Quaternion n = Quaternion(0, 2, 0, 2).Normalized();
    EXPECT_NEAR(n.y, kHalf, 1e-6f);
    EXPECT_NEAR(n.w, kHalf, 1e-6f);

    float angle;
    Vector3 axis;
    Quaternion::AngleAxis(120, {1, 1, 1}).ToAngleAxis(angle, axis);
    EXPECT_NEAR(angle, 120, 1e-3f);
    // The axis was given with length 1.732 and comes back with length 1, so a caller cannot
    // recover the original length.
    ExpectNear(axis, Vector3(1, 1, 1).Normalized());
}

} // namespace
} // namespace engine
