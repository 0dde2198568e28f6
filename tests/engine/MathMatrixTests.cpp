/*
 * Checks Matrix4x4 against results worked out by other means: quaternion arithmetic, products of
 * simpler matrices, or values found by hand. A shared table of poses drives the composition and
 * inverse tests, so a pose added there is exercised by both. The remaining tests use fixed numbers
 * to pin the storage order, the order of multiplication, the difference between points and
 * directions, and the clip ranges of the projections.
 */
#include "platform/base/Errors.h"
#include "platform/engine/math/Matrix4x4.h"
#include "tests/engine/MathTestSupport.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

using test::ExpectNear;

// Overloads the vector helper for matrices, comparing the 16 stored elements by flat index, so a
// failure names the storage position and not a row and column.
void ExpectNear(const Matrix4x4& a, const Matrix4x4& b, float tolerance = 1e-5f) {
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(a[i], b[i], tolerance) << "element " << i;
}

struct Pose {
    Vector3 position;
    Vector3 euler;
    Vector3 scale;
};

// The rows cover the identity, uneven scales, a pitch of exactly 90 degrees and a negative scale,
// which mirrors the shape.
const Pose kPoses[] = {
    {{0, 0, 0}, {0, 0, 0}, {1, 1, 1}},
    {{1, -2, 3}, {30, 45, 60}, {2, 0.5f, 1}},
    {{-10, 0.25f, 7}, {90, -20, 10}, {1, 1, -3}},
    {{0, 5, 0}, {-75, 200, 33}, {0.1f, 4, 2}},
};

TEST(MathMatrix, TrsScalesThenRotatesThenMoves) {
    const Vector3 p(0.5f, -1, 2);
    for (const Pose& pose : kPoses) {
        const Quaternion q = Quaternion::Euler(pose.euler);
        const Matrix4x4 m = Matrix4x4::TRS(pose.position, q, pose.scale);
        const Vector3 expected = pose.position + q * Vector3::Scale(p, pose.scale);
        ExpectNear(m.MultiplyPoint3x4(p), expected, 1e-4f);
        ExpectNear(m.MultiplyPoint(p), expected, 1e-4f);
        // A direction is scaled and turned but not moved, so the position is missing from the
        // expected value.
        ExpectNear(m.MultiplyVector(p), q * Vector3::Scale(p, pose.scale), 1e-4f);
        ExpectNear(static_cast<Vector3>(m.GetColumn(3)), pose.position);
        ExpectNear(m, Matrix4x4::Translate(pose.position) * Matrix4x4::Rotate(q) *
                          Matrix4x4::Scale(pose.scale));
    }
}

TEST(MathMatrix, InverseUndoesTrs) {
    const Vector3 p(3, -4, 0.75f);
    for (const Pose& pose : kPoses) {
        const Matrix4x4 m =
            Matrix4x4::TRS(pose.position, Quaternion::Euler(pose.euler), pose.scale);
        const Matrix4x4 inv = m.inverse();
        ExpectNear(inv * m, Matrix4x4::identity, 1e-5f);
        ExpectNear(m * inv, Matrix4x4::identity, 1e-5f);
        ExpectNear(inv.MultiplyPoint3x4(m.MultiplyPoint3x4(p)), p, 1e-4f);
        // A rotation has determinant 1, so only the scales remain: 2 * 0.5 * 1 = 1 for the second
        // pose and -3 for the mirrored third.
        EXPECT_NEAR(m.determinant(), pose.scale.x * pose.scale.y * pose.scale.z, 1e-4f);
    }
    // Singular (a zero scale): no inverse, the zero matrix.
    EXPECT_EQ(Matrix4x4::Scale({1, 0, 1}).inverse(), Matrix4x4::zero);
    EXPECT_EQ(Matrix4x4::identity.inverse(), Matrix4x4::identity);
}

TEST(MathMatrix, RowsColumnsProductAndTranspose) {
    Matrix4x4 m;
    m.SetRow(0, {1, 2, 3, 4});
    m.SetRow(1, {5, 6, 7, 8});
    m.SetRow(2, {9, 10, 11, 12});
    m.SetRow(3, {13, 14, 15, 16});
    EXPECT_EQ(m(1, 2), 7);
    // The flat index runs down a column first, so 1 is row 1 of column 0; row-major storage would
    // give 2.
    EXPECT_EQ(m[1], 5); // column-major storage
    EXPECT_EQ(m.GetColumn(2), Vector4(3, 7, 11, 15));
    EXPECT_EQ(m.transpose().GetRow(2), Vector4(3, 7, 11, 15));
    // The vector picks column 0 plus column 3: 1 + 4 = 5, 5 + 8 = 13, and so on.
    EXPECT_EQ(m * Vector4(1, 0, 0, 1), Vector4(5, 13, 21, 29));
    m.SetColumn(0, {0, 0, 0, 0});
    EXPECT_EQ(m.GetRow(3), Vector4(0, 14, 15, 16));
    EXPECT_THROW(m.GetRow(4), IndexOutOfRangeException);
    EXPECT_THROW(m(0, -1), IndexOutOfRangeException);

    const Matrix4x4 a = Matrix4x4::TRS({1, 2, 3}, Quaternion::Euler(10, 20, 30), {1, 2, 1});
    const Matrix4x4 b = Matrix4x4::TRS({-3, 0, 1}, Quaternion::Euler(-40, 5, 0), {3, 1, 1});
    const Vector3 p(1, 1, -1);
    // The right-hand factor acts first: a * b applies b to the point and then a.
    ExpectNear((a * b).MultiplyPoint3x4(p), a.MultiplyPoint3x4(b.MultiplyPoint3x4(p)), 1e-4f);
}

TEST(MathMatrix, ReflectionAcrossAPlaneBuiltFromRows) {
    // Plane y = 1: normal up, d = -1; the reflection has rows (1,0,0,0), (0,-1,0,2), (0,0,1,0).
    Matrix4x4 r = Matrix4x4::identity;
    r.SetRow(1, {0, -1, 0, 2});
    // y = 3 is 2 above the plane and lands 2 below it: -1 * 3 + 2 = -1. The direction checked next
    // only flips, without the offset of 2.
    ExpectNear(r.MultiplyPoint(Vector3(1, 3, 0)), {1, -1, 0});
    ExpectNear(r.MultiplyVector(Vector3(0, 1, 1)), {0, -1, 1});
    ExpectNear(r * r, Matrix4x4::identity);
}

TEST(MathMatrix, ProjectionsMapTheViewVolumeOntoTheClipCube) {
    // Vertical field of view 90 degrees, aspect 2: at depth n the view is n high and 2n wide
    // on each side of the axis.
    const float n = 0.5f, f = 100;
    const Matrix4x4 p = Matrix4x4::Perspective(90, 2, n, f);
    ExpectNear(p.MultiplyPoint({0, 0, -n}), {0, 0, -1});
    ExpectNear(p.MultiplyPoint({0, 0, -f}), {0, 0, 1}, 1e-4f);
    ExpectNear(p.MultiplyPoint({2 * n, n, -n}), {1, 1, -1});
    // At depth 10 the half-width is 20 and the half-height 10, so x and y reach -1. Depth is not
    // linear in z, so z is compared with that of the point on the axis at the same depth.
    ExpectNear(p.MultiplyPoint({-20, -10, -10}), {-1, -1, p.MultiplyPoint({0, 0, -10}).z});

    const Matrix4x4 o = Matrix4x4::Ortho(-4, 4, -2, 2, 1, 11);
    ExpectNear(o.MultiplyPoint({4, -2, -1}), {1, -1, -1});
    ExpectNear(o.MultiplyPoint({-4, 2, -11}), {-1, 1, 1});
    // Depth is linear here: 6 is midway between 1 and 11, which gives 0.
    ExpectNear(o.MultiplyPoint({0, 0, -6}), {0, 0, 0});
}

} // namespace
} // namespace engine
