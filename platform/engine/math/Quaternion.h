// Unit quaternion for rotations in the engine's left-handed, y-up, z-forward world: a positive
// angle about an axis turns clockwise when looking along the axis (90 degrees about up takes
// forward to right). Used by transforms, cameras, movers and everything that turns objects.
#pragma once

#include "platform/engine/math/Vector3.h"

namespace engine {

struct Quaternion {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 1.0f;

    /// The identity rotation (unlike a zeroed record, which rotates nothing sensibly).
    constexpr Quaternion() = default;
    constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

    static const Quaternion identity;

    /// Component by index (0..3 = x, y, z, w); IndexOutOfRangeException otherwise.
    float operator[](int index) const;
    float& operator[](int index);

    /// Rotation from Euler angles in degrees, applied about z first, then x, then y
    /// (q = qY * qX * qZ).
    static Quaternion Euler(const Vector3& degrees);
    static Quaternion Euler(float x, float y, float z) { return Euler(Vector3(x, y, z)); }
    /// Euler angles in degrees, each in 0..360, that Euler() turns back into this rotation. At
    /// the poles (x = 90 or 270) the turn about y carries the whole remaining turn and z is 0.
    Vector3 eulerAngles() const;

    /// Rotation by angle degrees about axis (normalised here); identity for a zero axis.
    static Quaternion AngleAxis(float angle, const Vector3& axis);
    /// The angle (degrees, 0..360) and unit axis of this rotation; (1, 0, 0) for no rotation.
    void ToAngleAxis(float& angle, Vector3& axis) const;

    /// Rotation whose forward (z) is along forward and whose up (y) is as close to upwards as
    /// possible. Identity for a zero forward; when upwards is parallel to forward, the shortest
    /// turn from z to forward.
    static Quaternion LookRotation(const Vector3& forward, const Vector3& upwards = Vector3::up);
    /// The shortest rotation taking the direction of from onto that of to; identity when either
    /// is zero. Opposite directions turn 180 degrees about an axis perpendicular to from.
    static Quaternion FromToRotation(const Vector3& from, const Vector3& to);

    static Quaternion Inverse(const Quaternion& q);
    static constexpr float Dot(const Quaternion& a, const Quaternion& b) {
        return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    }
    /// Angle in degrees between two rotations, 0..180.
    static float Angle(const Quaternion& a, const Quaternion& b);

    /// Scaled to length 1; identity when (nearly) zero or not finite (NaN or infinite parts).
    static Quaternion Normalize(const Quaternion& q);
    Quaternion Normalized() const { return Normalize(*this); }
    void Normalize() { *this = Normalize(*this); }

    /// Normalised linear interpolation along the shorter arc, t clamped to 0..1.
    static Quaternion Lerp(const Quaternion& a, const Quaternion& b, float t);
    static Quaternion LerpUnclamped(const Quaternion& a, const Quaternion& b, float t);
    /// Spherical interpolation along the shorter arc (constant angular speed), t clamped to 0..1.
    static Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t);
    static Quaternion SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t);
    /// from turned towards to by at most maxDegreesDelta (negative turns away).
    static Quaternion RotateTowards(const Quaternion& from, const Quaternion& to,
                                    float maxDegreesDelta);

    /// lhs applied after rhs: (lhs * rhs) * v == lhs * (rhs * v).
    constexpr Quaternion operator*(const Quaternion& r) const {
        return {w * r.x + x * r.w + y * r.z - z * r.y, w * r.y + y * r.w + z * r.x - x * r.z,
                w * r.z + z * r.w + x * r.y - y * r.x, w * r.w - x * r.x - y * r.y - z * r.z};
    }
    constexpr Quaternion& operator*=(const Quaternion& r) { return *this = *this * r; }
    /// v rotated by this (unit) quaternion.
    constexpr Vector3 operator*(const Vector3& v) const {
        const Vector3 u(x, y, z);
        const Vector3 t = Vector3::Cross(u, v) * 2.0f;
        return v + t * w + Vector3::Cross(u, t);
    }
    /// Approximate: the rotations' dot product is above 1 - 1e-6.
    constexpr bool operator==(const Quaternion& b) const { return Dot(*this, b) > 1.0f - 1e-6f; }
};

inline constexpr Quaternion Quaternion::identity{0.0f, 0.0f, 0.0f, 1.0f};

} // namespace engine
