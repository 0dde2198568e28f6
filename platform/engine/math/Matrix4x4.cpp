/*
 * Element access, products, inversion and the building of transform and projection matrices, all
 * on the flat column-major array m. Indexed access is range-checked and throws, while the
 * arithmetic reads m directly. determinant and inverse share one cofactor computation done in
 * double. The factories fill in just the elements that differ from the zero or identity matrix
 * they start from, so that choice of start is part of each result.
 */
#include "platform/engine/math/Matrix4x4.h"

#include "platform/base/Errors.h"

#include <cmath>

namespace engine {
namespace {

void CheckIndex(int index, int count, const char* message) {
    if (index < 0 || index >= count)
        throw IndexOutOfRangeException(message);
}

} // namespace

float Matrix4x4::operator()(int row, int column) const {
    // Row and column are checked separately because a bad pair can still give a valid offset: row
    // 4, column 0 would read m[4], which is row 0 of column 1.
    CheckIndex(row, 4, "Invalid matrix index!");
    CheckIndex(column, 4, "Invalid matrix index!");
    return m[column * 4 + row];
}

float& Matrix4x4::operator()(int row, int column) {
    CheckIndex(row, 4, "Invalid matrix index!");
    CheckIndex(column, 4, "Invalid matrix index!");
    return m[column * 4 + row];
}

float Matrix4x4::operator[](int index) const {
    CheckIndex(index, 16, "Invalid matrix index!");
    return m[index];
}

float& Matrix4x4::operator[](int index) {
    CheckIndex(index, 16, "Invalid matrix index!");
    return m[index];
}

Vector4 Matrix4x4::GetColumn(int index) const {
    CheckIndex(index, 4, "Invalid column index!");
    const float* c = m + index * 4;
    return {c[0], c[1], c[2], c[3]};
}

void Matrix4x4::SetColumn(int index, const Vector4& column) {
    CheckIndex(index, 4, "Invalid column index!");
    float* c = m + index * 4;
    c[0] = column.x, c[1] = column.y, c[2] = column.z, c[3] = column.w;
}

// A row is spread over the array with a stride of 4, so row 1 is m[1], m[5], m[9], m[13].
Vector4 Matrix4x4::GetRow(int index) const {
    CheckIndex(index, 4, "Invalid row index!");
    return {m[index], m[4 + index], m[8 + index], m[12 + index]};
}

void Matrix4x4::SetRow(int index, const Vector4& row) {
    CheckIndex(index, 4, "Invalid row index!");
    m[index] = row.x, m[4 + index] = row.y, m[8 + index] = row.z, m[12 + index] = row.w;
}

Matrix4x4 Matrix4x4::operator*(const Matrix4x4& rhs) const {
    // The result is built in its own matrix, so both operands stay intact while their elements are
    // still being read.
    Matrix4x4 r;
    for (int col = 0; col < 4; ++col) {
        for (int row = 0; row < 4; ++row) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k)
                sum += m[k * 4 + row] * rhs.m[col * 4 + k];
            r.m[col * 4 + row] = sum;
        }
    }
    return r;
}

Vector4 Matrix4x4::operator*(const Vector4& v) const {
    return {m[0] * v.x + m[4] * v.y + m[8] * v.z + m[12] * v.w,
            m[1] * v.x + m[5] * v.y + m[9] * v.z + m[13] * v.w,
            m[2] * v.x + m[6] * v.y + m[10] * v.z + m[14] * v.w,
            m[3] * v.x + m[7] * v.y + m[11] * v.z + m[15] * v.w};
}

// Float comparison without tolerance: 0 equals -0, and a matrix holding a NaN is not equal even to
// itself.
bool Matrix4x4::operator==(const Matrix4x4& rhs) const {
    for (int i = 0; i < 16; ++i) {
        if (m[i] != rhs.m[i])
            return false;
    }
    return true;
}

Vector3 Matrix4x4::MultiplyPoint(const Vector3& p) const {
    const Vector4 r = *this * Vector4(p, 1.0f);
    const float invW = 1.0f / r.w;
    return {r.x * invW, r.y * invW, r.z * invW};
}

// Skips the w row and the division, so it agrees with MultiplyPoint for TRS matrices but not for a
// Perspective one, whose w depends on z.
Vector3 Matrix4x4::MultiplyPoint3x4(const Vector3& p) const {
    return {m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12],
            m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
            m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]};
}

Vector3 Matrix4x4::MultiplyVector(const Vector3& v) const {
    return {m[0] * v.x + m[4] * v.y + m[8] * v.z, m[1] * v.x + m[5] * v.y + m[9] * v.z,
            m[2] * v.x + m[6] * v.y + m[10] * v.z};
}

namespace {

// Cofactor expansion in double: the 2x2 sub-determinants of the top two and bottom two rows.
struct Cofactors {
    // The adjugate, not yet divided by det; inverse() does the division.
    double inv[16];
    double det;
};

// A product of two floats is exact in double, so the 2x2 differences lose far less to cancellation
// than they would in float.
Cofactors ComputeCofactors(const float* f) {
    double a[16];
    for (int i = 0; i < 16; ++i)
        a[i] = f[i];
    // a[col * 4 + row]; write e(r, c) for readability.
    auto e = [&](int r, int c) {
        return a[c * 4 + r];
    };
    // s0..s5 take rows 0 and 1 over the column pairs 01, 02, 03, 12, 13, 23. c0..c5 take rows 2
    // and 3 over the same pairs in the same order, so an s and a c whose numbers add up to 5 cover
    // all four columns between them.
    const double s0 = e(0, 0) * e(1, 1) - e(1, 0) * e(0, 1);
    const double s1 = e(0, 0) * e(1, 2) - e(1, 0) * e(0, 2);
    const double s2 = e(0, 0) * e(1, 3) - e(1, 0) * e(0, 3);
    const double s3 = e(0, 1) * e(1, 2) - e(1, 1) * e(0, 2);
    const double s4 = e(0, 1) * e(1, 3) - e(1, 1) * e(0, 3);
    const double s5 = e(0, 2) * e(1, 3) - e(1, 2) * e(0, 3);
    const double c5 = e(2, 2) * e(3, 3) - e(3, 2) * e(2, 3);
    const double c4 = e(2, 1) * e(3, 3) - e(3, 1) * e(2, 3);
    const double c3 = e(2, 1) * e(3, 2) - e(3, 1) * e(2, 2);
    const double c2 = e(2, 0) * e(3, 3) - e(3, 0) * e(2, 3);
    const double c1 = e(2, 0) * e(3, 2) - e(3, 0) * e(2, 2);
    const double c0 = e(2, 0) * e(3, 1) - e(3, 0) * e(2, 1);
    Cofactors r{};
    // Laplace expansion over the two row pairs; each term joins complementary column pairs, and
    // the signs follow from the column order.
    r.det = s0 * c5 - s1 * c4 + s2 * c3 + s3 * c2 - s4 * c1 + s5 * c0;
    // Adjugate, stored column-major: inv(r, c) at inv[c * 4 + r].
    auto out = [&](int row, int col, double v) {
        r.inv[col * 4 + row] = v;
    };
    // Columns 0 and 1 of the adjugate leave out a top row and so use the c terms; columns 2 and 3
    // leave out a bottom row and use the s terms.
    out(0, 0, e(1, 1) * c5 - e(1, 2) * c4 + e(1, 3) * c3);
    out(0, 1, -e(0, 1) * c5 + e(0, 2) * c4 - e(0, 3) * c3);
    out(0, 2, e(3, 1) * s5 - e(3, 2) * s4 + e(3, 3) * s3);
    out(0, 3, -e(2, 1) * s5 + e(2, 2) * s4 - e(2, 3) * s3);
    out(1, 0, -e(1, 0) * c5 + e(1, 2) * c2 - e(1, 3) * c1);
    out(1, 1, e(0, 0) * c5 - e(0, 2) * c2 + e(0, 3) * c1);
    out(1, 2, -e(3, 0) * s5 + e(3, 2) * s2 - e(3, 3) * s1);
    out(1, 3, e(2, 0) * s5 - e(2, 2) * s2 + e(2, 3) * s1);
    out(2, 0, e(1, 0) * c4 - e(1, 1) * c2 + e(1, 3) * c0);
    out(2, 1, -e(0, 0) * c4 + e(0, 1) * c2 - e(0, 3) * c0);
    out(2, 2, e(3, 0) * s4 - e(3, 1) * s2 + e(3, 3) * s0);
    out(2, 3, -e(2, 0) * s4 + e(2, 1) * s2 - e(2, 3) * s0);
    out(3, 0, -e(1, 0) * c3 + e(1, 1) * c1 - e(1, 2) * c0);
    out(3, 1, e(0, 0) * c3 - e(0, 1) * c1 + e(0, 2) * c0);
    out(3, 2, -e(3, 0) * s3 + e(3, 1) * s1 - e(3, 2) * s0);
    out(3, 3, e(2, 0) * s3 - e(2, 1) * s1 + e(2, 2) * s0);
    return r;
}

} // namespace

float Matrix4x4::determinant() const {
    return static_cast<float>(ComputeCofactors(m).det);
}

Matrix4x4 Matrix4x4::inverse() const {
    const Cofactors c = ComputeCofactors(m);
    // Tested in double, not through determinant(): a uniform scale of 1e-20 in all four diagonal
    // elements but the last has det 1e-60, which is 0 as a float yet still inverts to 1e20. A NaN
    // or infinite det gives the zero matrix too.
    if (c.det == 0.0 || !std::isfinite(c.det))
        return zero;
    Matrix4x4 r;
    const double invDet = 1.0 / c.det;
    for (int i = 0; i < 16; ++i)
        r.m[i] = static_cast<float>(c.inv[i] * invDet);
    return r;
}

Matrix4x4 Matrix4x4::transpose() const {
    Matrix4x4 r;
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 4; ++col)
            r.m[row * 4 + col] = m[col * 4 + row];
    }
    return r;
}

Matrix4x4 Matrix4x4::Translate(const Vector3& v) {
    Matrix4x4 r = identity;
    r.m[12] = v.x, r.m[13] = v.y, r.m[14] = v.z;
    return r;
}

// Zero position and unit scale leave the pure rotation of TRS.
Matrix4x4 Matrix4x4::Rotate(const Quaternion& q) {
    return TRS(Vector3::zero, q, Vector3::one);
}

Matrix4x4 Matrix4x4::Scale(const Vector3& v) {
    Matrix4x4 r = identity;
    r.m[0] = v.x, r.m[5] = v.y, r.m[10] = v.z;
    return r;
}

// Writes the product out directly: each column of the rotation matrix is multiplied by one scale
// component, and position becomes the fourth column. The formula expects a unit quaternion. For 90
// degrees about z, z and w are about 0.7071, so m[0] is 0 and m[1] is 1 at unit scale, turning x
// into y.
Matrix4x4 Matrix4x4::TRS(const Vector3& position, const Quaternion& rotation,
                         const Vector3& scale) {
    const float x = rotation.x, y = rotation.y, z = rotation.z, w = rotation.w;
    const float xx = x * x, yy = y * y, zz = z * z;
    const float xy = x * y, xz = x * z, yz = y * z, wx = w * x, wy = w * y, wz = w * z;
    // Elements 3, 7 and 11 keep their default 0, which completes the affine bottom row.
    Matrix4x4 r;
    r.m[0] = (1.0f - 2.0f * (yy + zz)) * scale.x;
    r.m[1] = 2.0f * (xy + wz) * scale.x;
    r.m[2] = 2.0f * (xz - wy) * scale.x;
    r.m[4] = 2.0f * (xy - wz) * scale.y;
    r.m[5] = (1.0f - 2.0f * (xx + zz)) * scale.y;
    r.m[6] = 2.0f * (yz + wx) * scale.y;
    r.m[8] = 2.0f * (xz + wy) * scale.z;
    r.m[9] = 2.0f * (yz - wx) * scale.z;
    r.m[10] = (1.0f - 2.0f * (xx + yy)) * scale.z;
    r.m[12] = position.x, r.m[13] = position.y, r.m[14] = position.z, r.m[15] = 1.0f;
    return r;
}

Matrix4x4 Matrix4x4::Perspective(float fov, float aspect, float zNear, float zFar) {
    // Dividing by 360 rather than 180 also halves the angle: a fov of 90 gives tan(45 degrees) and
    // cot = 1.
    const float cot = 1.0f / std::tan(fov * 3.14159265f / 360.0f);
    const float depth = zNear - zFar;
    Matrix4x4 r;
    r.m[0] = cot / aspect;
    r.m[5] = cot;
    r.m[10] = (zFar + zNear) / depth;
    // Makes the resulting w equal to -z, the distance in front of the camera, which MultiplyPoint
    // then divides by. m[15] has to stay 0 for this, hence the start from a zero matrix.
    r.m[11] = -1.0f;
    // With m[10] this sends z = -zNear to -1 and z = -zFar to 1. For 1 and 3 they are -2 and -3: z
    // = -3 gives 6 - 3 = 3, divided by w = 3 is 1.
    r.m[14] = 2.0f * zFar * zNear / depth;
    return r;
}

Matrix4x4 Matrix4x4::Ortho(float left, float right, float bottom, float top, float zNear,
                           float zFar) {
    // Starting from identity keeps w at 1, so there is no perspective division to account for.
    Matrix4x4 r = identity;
    // Each axis is scaled to a length of 2 and then shifted by m[12..14]. With left 0 and right 4,
    // m[0] is 0.5 and m[12] is -1, so x = 0 goes to -1 and x = 4 to 1.
    r.m[0] = 2.0f / (right - left);
    r.m[5] = 2.0f / (top - bottom);
    r.m[10] = -2.0f / (zFar - zNear);
    r.m[12] = -(right + left) / (right - left);
    r.m[13] = -(top + bottom) / (top - bottom);
    r.m[14] = -(zFar + zNear) / (zFar - zNear);
    return r;
}

} // namespace engine
