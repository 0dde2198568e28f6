// Column-major 4x4 float matrix for transforms (translation, rotation, scale), world-to-camera and
// projection matrices. Points are column vectors: M * p, and A * B applies B first. Used by
// transforms, cameras and the mirror effect.
#pragma once

#include "platform/engine/math/Quaternion.h"
#include "platform/engine/math/Vector3.h"
#include "platform/engine/math/Vector4.h"

namespace engine {

struct Matrix4x4 {
    /// Elements column after column: m[col * 4 + row]. All zero by default.
    float m[16] = {};

    constexpr Matrix4x4() = default;
    constexpr Matrix4x4(const Vector4& column0, const Vector4& column1, const Vector4& column2,
                        const Vector4& column3)
        : m{column0.x, column0.y, column0.z, column0.w, column1.x, column1.y,
            column1.z, column1.w, column2.x, column2.y, column2.z, column2.w,
            column3.x, column3.y, column3.z, column3.w} {}

    static const Matrix4x4 identity, zero;

    /// Element at row, column (each 0..3; IndexOutOfRangeException otherwise).
    float operator()(int row, int column) const;
    float& operator()(int row, int column);
    /// Element by column-major index 0..15.
    float operator[](int index) const;
    float& operator[](int index);

    Vector4 GetColumn(int index) const;
    void SetColumn(int index, const Vector4& column);
    Vector4 GetRow(int index) const;
    void SetRow(int index, const Vector4& row);

    Matrix4x4 operator*(const Matrix4x4& rhs) const;
    Vector4 operator*(const Vector4& v) const;
    /// Exact element-wise equality.
    bool operator==(const Matrix4x4& rhs) const;

    /// The full transform of a point, divided by the resulting w (projection matrices).
    Vector3 MultiplyPoint(const Vector3& point) const;
    /// The affine transform of a point (the bottom row is taken as 0, 0, 0, 1).
    Vector3 MultiplyPoint3x4(const Vector3& point) const;
    /// A direction: rotation and scale only, no translation.
    Vector3 MultiplyVector(const Vector3& vector) const;

    float determinant() const;
    /// The inverse; the zero matrix when this matrix is singular.
    Matrix4x4 inverse() const;
    Matrix4x4 transpose() const;
    bool isIdentity() const { return *this == identity; }

    static Matrix4x4 Translate(const Vector3& v);
    static Matrix4x4 Rotate(const Quaternion& q);
    static Matrix4x4 Scale(const Vector3& v);
    /// Translation * rotation * scale: scales first, then rotates, then moves.
    static Matrix4x4 TRS(const Vector3& position, const Quaternion& rotation, const Vector3& scale);
    /// Perspective projection of a camera looking down -z in camera space onto the -1..1 clip
    /// cube. fov: vertical field of view in degrees; aspect: width / height.
    static Matrix4x4 Perspective(float fov, float aspect, float zNear, float zFar);
    /// Orthographic projection of the camera-space box onto the -1..1 clip cube (looking down -z).
    static Matrix4x4 Ortho(float left, float right, float bottom, float top, float zNear,
                           float zFar);
};

inline constexpr Matrix4x4 Matrix4x4::identity{
    Vector4(1.0f, 0.0f, 0.0f, 0.0f), Vector4(0.0f, 1.0f, 0.0f, 0.0f),
    Vector4(0.0f, 0.0f, 1.0f, 0.0f), Vector4(0.0f, 0.0f, 0.0f, 1.0f)};
inline constexpr Matrix4x4 Matrix4x4::zero{};

} // namespace engine
