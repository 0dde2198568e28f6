// Four-component float vector: shader parameters, clip areas, homogeneous points and planes
// (normal, distance). A value type; comparison and normalisation follow VectorConventions.h.
#pragma once

#include "platform/engine/math/Vector3.h"
#include "platform/engine/math/VectorConventions.h"

namespace engine {

// The arithmetic treats w as a plain fourth component: lengths, dot products and comparisons
// include it, and nothing here divides by it. Code holding a plane or a homogeneous point must
// handle w itself.
struct Vector4 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 0.0f;

    constexpr Vector4() = default;
    // Omitted trailing components become 0, so Vector4(1, 2) is (1, 2, 0, 0).
    constexpr Vector4(float x_, float y_, float z_ = 0.0f, float w_ = 0.0f)
        : x(x_), y(y_), z(z_), w(w_) {}
    /// w = 0.
    explicit constexpr Vector4(const Vector3& v) : x(v.x), y(v.y), z(v.z), w(0.0f) {}
    // For homogeneous coordinates, pass w = 1 for a point, which translation moves, and w = 0 for
    // a direction, which it does not.
    constexpr Vector4(const Vector3& v, float w_) : x(v.x), y(v.y), z(v.z), w(w_) {}
    /// Drops w.
    explicit constexpr operator Vector3() const { return {x, y, z}; }

    // Only declared here, since the type is still incomplete inside its own body; the values
    // follow the struct.
    static const Vector4 zero, one;

    /// Component by index (0..3 = x, y, z, w); IndexOutOfRangeException otherwise.
    float operator[](int index) const;
    float& operator[](int index);

    constexpr Vector4 operator+(const Vector4& b) const {
        return {x + b.x, y + b.y, z + b.z, w + b.w};
    }
    constexpr Vector4 operator-(const Vector4& b) const {
        return {x - b.x, y - b.y, z - b.z, w - b.w};
    }
    constexpr Vector4 operator-() const { return {-x, -y, -z, -w}; }
    constexpr Vector4 operator*(float d) const { return {x * d, y * d, z * d, w * d}; }
    // There is no check for zero: dividing by 0 yields infinite or NaN components.
    constexpr Vector4 operator/(float d) const { return {x / d, y / d, z / d, w / d}; }
    constexpr Vector4& operator+=(const Vector4& b) { return *this = *this + b; }
    constexpr Vector4& operator-=(const Vector4& b) { return *this = *this - b; }
    constexpr Vector4& operator*=(float d) { return *this = *this * d; }
    constexpr Vector4& operator/=(float d) { return *this = *this / d; }
    friend constexpr Vector4 operator*(float d, const Vector4& v) { return v * d; }

    /// Approximate: the squared length of the difference is below 1e-10.
    constexpr bool operator==(const Vector4& b) const {
        // The tolerance is absolute, not relative to the vectors' size. A difference of 0.000005
        // in one component squares to 2.5e-11 and counts as equal; 0.00002 squares to 4e-10 and
        // does not. A NaN component makes the comparison false.
        const float dx = x - b.x, dy = y - b.y, dz = z - b.z, dw = w - b.w;
        return dx * dx + dy * dy + dz * dz + dw * dw < vector_conventions::EqualitySqrEpsilon;
    }

    // Needs no square root, so it is the cheaper choice for comparing lengths; Magnitude() takes
    // the root of this value.
    constexpr float SqrMagnitude() const { return x * x + y * y + z * z + w * w; }
    float Magnitude() const;
    /// This vector scaled to length 1, or zero when its length is 1e-5 or less.
    Vector4 Normalized() const;
    void Normalize() { *this = Normalized(); }
    constexpr void Scale(const Vector4& s) { x *= s.x, y *= s.y, z *= s.z, w *= s.w; }

    static constexpr float Dot(const Vector4& a, const Vector4& b) {
        return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    }
    static constexpr Vector4 Scale(const Vector4& a, const Vector4& b) {
        return {a.x * b.x, a.y * b.y, a.z * b.z, a.w * b.w};
    }
    static float Distance(const Vector4& a, const Vector4& b) { return (a - b).Magnitude(); }
    static Vector4 Lerp(const Vector4& a, const Vector4& b, float t);
    // A t outside 0..1 extrapolates: going from 0 to 10 with t = 1.5 gives 15.
    static constexpr Vector4 LerpUnclamped(const Vector4& a, const Vector4& b, float t) {
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
                a.w + (b.w - a.w) * t};
    }
    // Distance is measured over all four components, so a difference in w uses up part of the
    // step. A negative maxDistanceDelta moves away from target, unless current already equals it.
    static Vector4 MoveTowards(const Vector4& current, const Vector4& target,
                               float maxDistanceDelta);
    static Vector4 Project(const Vector4& a, const Vector4& b);
    // Each component is chosen separately, so the result can differ from both inputs: for x and y,
    // (1, 5) and (3, 2) give (1, 2).
    static constexpr Vector4 Min(const Vector4& a, const Vector4& b) {
        return {a.x < b.x ? a.x : b.x, a.y < b.y ? a.y : b.y, a.z < b.z ? a.z : b.z,
                a.w < b.w ? a.w : b.w};
    }
    static constexpr Vector4 Max(const Vector4& a, const Vector4& b) {
        return {a.x > b.x ? a.x : b.x, a.y > b.y ? a.y : b.y, a.z > b.z ? a.z : b.z,
                a.w > b.w ? a.w : b.w};
    }
};

// Being inline, these definitions can sit in a header that many source files include.
inline constexpr Vector4 Vector4::zero{0.0f, 0.0f, 0.0f, 0.0f};
inline constexpr Vector4 Vector4::one{1.0f, 1.0f, 1.0f, 1.0f};

} // namespace engine
