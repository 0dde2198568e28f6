/*
 * Checks colours, rays and axis-aligned boxes with small hand-worked numbers. The box growth test
 * keeps changing one box, so each expectation depends on the calls before it and the steps cannot
 * be reordered. The ray tests rely on directions being brought to unit length, which makes
 * distances along a ray true lengths.
 */
#include "platform/engine/math/Bounds.h"
#include "platform/engine/math/Color.h"
#include "platform/engine/math/Ray.h"
#include "platform/engine/math/Ray2D.h"
#include "tests/engine/MathTestSupport.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

using test::ExpectNear;

TEST(MathColor, LerpClampsAndOperatorsArePerComponent) {
    EXPECT_EQ(Color::Lerp(Color::black, Color::white, 0.5f), Color::gray);
    EXPECT_EQ(Color::Lerp(Color::black, Color::white, 2), Color::white);
    // Alpha is extrapolated with the other channels and nothing is capped at 1.
    EXPECT_EQ(Color::LerpUnclamped(Color::clear, Color(1, 1, 1, 1), 2), Color(2, 2, 2, 2));
    EXPECT_EQ(Color(0.5f, 1, 0.25f, 1) * Color(0.5f, 0.5f, 4, 0), Color(0.25f, 0.5f, 1, 0));
    EXPECT_EQ(Color(1, 2, 3), Color(1, 2, 3, 1));
    EXPECT_FLOAT_EQ(Color(1, 0, 0.5f, 0).maxColorComponent(), 1);
}

TEST(MathRay, DirectionIsNormalised) {
    const Ray ray({1, 0, 0}, {0, 0, 5});
    ExpectNear(ray.direction, Vector3::forward);
    ExpectNear(ray.GetPoint(2), {1, 0, 2});
    const Ray2D ray2({0, 1}, {-3, 4});
    // The direction (-3, 4) has length 5, so going 5 along it adds exactly (-3, 4) to the origin.
    EXPECT_EQ(ray2.GetPoint(5), Vector2(-3, 5));
}

TEST(MathBounds, ContainsIntersectsAndGrows) {
    // The second argument is the full size, so the box reaches half of it each way from the
    // centre.
    Bounds b(Vector3::zero, {2, 4, 6});
    ExpectNear(b.min(), {-1, -2, -3});
    ExpectNear(b.max(), {1, 2, 3});
    EXPECT_TRUE(b.Contains({1, 2, 3})); // on the corner
    EXPECT_FALSE(b.Contains({1.01f, 0, 0}));
    EXPECT_TRUE(b.Intersects(Bounds({2, 0, 0}, {2, 2, 2}))); // touching faces
    EXPECT_FALSE(b.Intersects(Bounds({2.1f, 0, 0}, {2, 2, 2})));

    b.Encapsulate(Vector3(5, 0, 0));
    ExpectNear(b.min(), {-1, -2, -3});
    ExpectNear(b.max(), {5, 2, 3});
    // The added box spans y from 9 to 11 and is inside the current one on x and z, so only the top
    // moves.
    b.Encapsulate(Bounds({0, 10, 0}, {2, 2, 2}));
    ExpectNear(b.max(), {5, 11, 3});
    // The amount is added to the whole size, so each face moves by 1 and the top goes from 11 to
    // 12.
    b.Expand(2);
    ExpectNear(b.min(), {-2, -3, -4});
    ExpectNear(b.ClosestPoint({0, 100, 0}), {0, 12, 0});
    // The nearest point is at y = 12, so the squared distance is 2 * 2 = 4.
    EXPECT_FLOAT_EQ(b.SqrDistance({0, 14, 0}), 4);
}

TEST(MathBounds, IntersectRayGivesTheEntryDistance) {
    const Bounds box(Vector3::zero, {2, 2, 2});
    struct Case {
        Ray ray;
        bool hit;
        float distance;
    };
    const Case cases[] = {
        {Ray({0, 0, -5}, Vector3::forward), true, 4},
        {Ray({0, 0, 0}, Vector3::forward), true, 0},    // from inside
        {Ray({0, 0, 5}, Vector3::forward), false, 0},   // box behind the ray
        {Ray({0, 2, -5}, Vector3::forward), false, 0},  // passes above
        {Ray({-5, -5, 0}, {1, 1, 0}), true, 5.656854f}, // diagonal to the corner edge (-1, -1)
    };
    for (const Case& c : cases) {
        // Starting at -1 shows that a hit from inside really writes 0.
        float d = -1;
        EXPECT_EQ(box.IntersectRay(c.ray, d), c.hit);
        // The distance is checked only on a hit; the values in the missed rows are placeholders.
        if (c.hit) {
            EXPECT_NEAR(d, c.distance, 1e-4f);
        }
    }
}

} // namespace
} // namespace engine
