// The exact sweep of a sphere against one triangle: first touches of its face (from either
// side), an edge and a corner, against distances worked out from the geometry; and the sweeps
// that never touch it.
#include "platform/physics/detail/ShapeGeometry.h"

#include <cmath>
#include <gtest/gtest.h>

using namespace physics::detail;

namespace {

constexpr float kTolerance = 1e-4f;
constexpr float kRadius = 0.5f;

// A right triangle in the y = 0 plane with its corner at the origin and legs of 2 along x and z.
const Triangle kTriangle{Vector3(0, 0, 0), Vector3(0, 0, 2), Vector3(2, 0, 0)};

TEST(ShapeGeometryTest, ASphereSweptAtATriangleFirstTouchesItsFaceEdgeOrCorner) {
    const Vector3 down(0, -1, 0);
    const float s = std::sqrt(0.5f);
    struct Case {
        const char* what;
        Vector3 origin;
        Vector3 direction;
        float travelled; // < 0: never touches
    } cases[] = {
        // Over the face: down to one radius above the plane.
        {"face from above", {0.5f, 3, 0.5f}, down, 3 - kRadius},
        {"face from below", {0.5f, -3, 0.5f}, {0, 1, 0}, 3 - kRadius},
        {"face on a slant", {0.5f, 3, 0.5f - 3}, Vector3(0, -1, 1).Normalized(), (3 - kRadius) / s},
        // Beside the leg along z (x = 0), 0.3 out: the centre stops where it is a radius from
        // that edge line, sqrt(0.5^2 - 0.3^2) = 0.4 above the plane.
        {"edge", {-0.3f, 3, 1}, down, 3 - 0.4f},
        // Beyond the corner at the origin, 0.3 out along both legs' outward directions: a
        // radius from the corner itself.
        {"corner", {-0.3f, 3, -0.2f}, down, 3 - std::sqrt(0.25f - 0.09f - 0.04f)},
        // Beside the hypotenuse (x + z = 2), 0.3 out along its normal.
        {"hypotenuse", {1 + 0.3f * s, 3, 1 + 0.3f * s}, down, 3 - 0.4f},
        // Running beside the triangle, parallel to its plane or past its rim: no touch.
        {"parallel above", {0.5f, 0.6f, -3}, {0, 0, 1}, -1},
        {"past the rim", {-0.6f, 3, 1}, down, -1},
        {"moving away", {0.5f, 3, 0.5f}, {0, 1, 0}, -1},
        // Sliding along the plane from outside, 0.4 above it: the leg at x = 0 is reached when
        // the centre is a radius from it, 0.3 before it.
        {"sliding in over the plane", {-3, 0.4f, 1}, {1, 0, 0}, 3 - 0.3f},
    };
    for (const Case& k : cases) {
        float travelled = -1.0f;
        const bool met =
            SweepSphereTriangle(kTriangle, k.origin, k.direction, kRadius, 10.0f, travelled);
        ASSERT_EQ(met, k.travelled >= 0.0f) << k.what;
        if (met) {
            EXPECT_NEAR(travelled, k.travelled, kTolerance) << k.what;
        }
    }
}

TEST(ShapeGeometryTest, ATouchBeyondTheMaximumDistanceIsNotMet) {
    float travelled = -1.0f;
    EXPECT_FALSE(SweepSphereTriangle(kTriangle, Vector3(0.5f, 3, 0.5f), Vector3(0, -1, 0), kRadius,
                                     2.4f, travelled));
    EXPECT_TRUE(SweepSphereTriangle(kTriangle, Vector3(-0.3f, 3, 1), Vector3(0, -1, 0), kRadius,
                                    2.61f, travelled));
    EXPECT_FALSE(SweepSphereTriangle(kTriangle, Vector3(-0.3f, 3, 1), Vector3(0, -1, 0), kRadius,
                                     2.59f, travelled));
}

} // namespace
