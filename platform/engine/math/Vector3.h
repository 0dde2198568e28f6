// Three-component float vector: positions, directions, Euler angles and scales in the engine's
// left-handed, y-up, z-forward world. A value type used everywhere; comparisons and the edge
// thresholds follow VectorConventions.h.
#pragma once

#include "platform/engine/math/Vector2.h"
#include "platform/engine/math/VectorConventions.h"

namespace engine {

struct Vector3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    constexpr Vector3() = default;
    constexpr Vector3(float x_, float y_, float z_ = 0.0f) : x(x_), y(y_), z(z_) {}
    /// z = 0.
    explicit constexpr Vector3(const Vector2& v) : x(v.x), y(v.y), z(0.0f) {}

    static const Vector3 zero, one, up, down, left, right, forward, back;

    /// Component by index (0 = x, 1 = y, 2 = z); IndexOutOfRangeException otherwise.
    float operator[](int index) const;
    float& operator[](int index);

    constexpr Vector3 operator+(const Vector3& b) const { return {x + b.x, y + b.y, z + b.z}; }
    constexpr Vector3 operator-(const Vector3& b) const { return {x - b.x, y - b.y, z - b.z}; }
    constexpr Vector3 operator-() const { return {-x, -y, -z}; }
    constexpr Vector3 operator*(float d) const { return {x * d, y * d, z * d}; }
    constexpr Vector3 operator/(float d) const { return {x / d, y / d, z / d}; }
    constexpr Vector3& operator+=(const Vector3& b) { return *this = *this + b; }
    constexpr Vector3& operator-=(const Vector3& b) { return *this = *this - b; }
    constexpr Vector3& operator*=(float d) { return *this = *this * d; }
    constexpr Vector3& operator/=(float d) { return *this = *this / d; }
    friend constexpr Vector3 operator*(float d, const Vector3& v) { return v * d; }

    /// Approximate: the squared length of the difference is below 1e-10.
    constexpr bool operator==(const Vector3& b) const {
        const float dx = x - b.x, dy = y - b.y, dz = z - b.z;
        return dx * dx + dy * dy + dz * dz < vector_conventions::EqualitySqrEpsilon;
    }

    constexpr float SqrMagnitude() const { return x * x + y * y + z * z; }
    float Magnitude() const;
    /// This vector scaled to length 1, or zero when its length is 1e-5 or less.
    Vector3 Normalized() const;
    void Normalize() { *this = Normalized(); }
    constexpr void Scale(const Vector3& s) { x *= s.x, y *= s.y, z *= s.z; }

    static constexpr float Dot(const Vector3& a, const Vector3& b) {
        return a.x * b.x + a.y * b.y + a.z * b.z;
    }
    static constexpr Vector3 Cross(const Vector3& a, const Vector3& b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static constexpr Vector3 Scale(const Vector3& a, const Vector3& b) {
        return {a.x * b.x, a.y * b.y, a.z * b.z};
    }
    static Vector3 Normalize(const Vector3& v) { return v.Normalized(); }
    static float Magnitude(const Vector3& v) { return v.Magnitude(); }
    static constexpr float SqrMagnitude(const Vector3& v) { return v.SqrMagnitude(); }
    static float Distance(const Vector3& a, const Vector3& b) { return (a - b).Magnitude(); }

    /// Unsigned angle in degrees: acos(clamp(dot / sqrt(|a|^2 |b|^2), -1, 1)); 0 when that
    /// denominator is below 1e-15, so a zero vector makes an angle of 0 with everything.
    static float Angle(const Vector3& from, const Vector3& to);
    /// Angle() with the sign of the turn about axis (positive when Cross(from, to) points along
    /// axis).
    static float SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis);

    /// a + (b - a) * t with t clamped to 0..1.
    static Vector3 Lerp(const Vector3& a, const Vector3& b, float t);
    static constexpr Vector3 LerpUnclamped(const Vector3& a, const Vector3& b, float t) {
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
    }
    /// target when current equals it exactly or lies within maxDistanceDelta (>= 0) of it;
    /// otherwise current moved by maxDistanceDelta along the direction to target.
    static Vector3 MoveTowards(const Vector3& current, const Vector3& target,
                               float maxDistanceDelta);
    /// The part of v along onNormal (which need not have length 1); zero for a zero normal.
    static Vector3 Project(const Vector3& v, const Vector3& onNormal);
    /// v without its part along planeNormal (which need not have length 1); v for a zero normal.
    static Vector3 ProjectOnPlane(const Vector3& v, const Vector3& planeNormal);
    /// v mirrored on the plane with the unit normal inNormal.
    static constexpr Vector3 Reflect(const Vector3& v, const Vector3& inNormal) {
        return v - inNormal * (2.0f * Dot(inNormal, v));
    }
    /// v shortened to maxLength when longer.
    static Vector3 ClampMagnitude(const Vector3& v, float maxLength);
    static constexpr Vector3 Min(const Vector3& a, const Vector3& b) {
        return {a.x < b.x ? a.x : b.x, a.y < b.y ? a.y : b.y, a.z < b.z ? a.z : b.z};
    }
    static constexpr Vector3 Max(const Vector3& a, const Vector3& b) {
        return {a.x > b.x ? a.x : b.x, a.y > b.y ? a.y : b.y, a.z > b.z ? a.z : b.z};
    }
};

inline constexpr Vector3 Vector3::zero{0.0f, 0.0f, 0.0f};
inline constexpr Vector3 Vector3::one{1.0f, 1.0f, 1.0f};
inline constexpr Vector3 Vector3::up{0.0f, 1.0f, 0.0f};
inline constexpr Vector3 Vector3::down{0.0f, -1.0f, 0.0f};
inline constexpr Vector3 Vector3::left{-1.0f, 0.0f, 0.0f};
inline constexpr Vector3 Vector3::right{1.0f, 0.0f, 0.0f};
inline constexpr Vector3 Vector3::forward{0.0f, 0.0f, 1.0f};
inline constexpr Vector3 Vector3::back{0.0f, 0.0f, -1.0f};

} // namespace engine
