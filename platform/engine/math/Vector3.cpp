/*
 * Implements the Vector3 operations that are not inline in the header. Shared templates do the
 * work common to the vector types, while the signed angle and the plane projection are written out
 * here from Cross and Dot.
 */
#include "platform/engine/math/Vector3.h"

#include "platform/engine/math/VectorOps.h"

namespace engine {
namespace {

constexpr float Vector3::*const kComponents[] = {&Vector3::x, &Vector3::y, &Vector3::z};

} // namespace

float Vector3::operator[](int index) const {
    return vector_ops::ComponentAt(*this, kComponents, index, "Invalid Vector3 index!");
}

float& Vector3::operator[](int index) {
    return vector_ops::ComponentAt(*this, kComponents, index, "Invalid Vector3 index!");
}

float Vector3::Magnitude() const {
    return vector_ops::Magnitude(*this);
}

Vector3 Vector3::Normalized() const {
    return vector_ops::Normalized(*this);
}

float Vector3::Angle(const Vector3& from, const Vector3& to) {
    return vector_ops::Angle(from, to);
}

// Only the sign of the dot product matters, so axis need not have length 1. From forward to right
// about up, the cross product is (0, 1, 0) and the result is +90; swapping the two gives -90. A
// dot product of zero, as for parallel or opposite vectors, keeps the angle positive.
float Vector3::SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis) {
    const float unsignedAngle = Angle(from, to);
    const Vector3 c = Cross(from, to);
    return Dot(axis, c) < 0.0f ? -unsignedAngle : unsignedAngle;
}

Vector3 Vector3::Lerp(const Vector3& a, const Vector3& b, float t) {
    return LerpUnclamped(a, b, Mathf::Clamp01(t));
}

Vector3 Vector3::MoveTowards(const Vector3& current, const Vector3& target,
                             float maxDistanceDelta) {
    return vector_ops::MoveTowards(current, target, maxDistanceDelta);
}

Vector3 Vector3::Project(const Vector3& v, const Vector3& onNormal) {
    return vector_ops::Project(v, onNormal);
}

Vector3 Vector3::ProjectOnPlane(const Vector3& v, const Vector3& planeNormal) {
    const float sqrLength = Dot(planeNormal, planeNormal);
    // Guards the division below against a zero normal.
    if (sqrLength < Mathf::Epsilon)
        return v;
    // Dividing by the squared length cancels the normal's own length: v (1, 2, 3) with normal (0,
    // 2, 0) gives a factor of 4 / 4 = 1, leaving (1, 0, 3).
    return v - planeNormal * (Dot(v, planeNormal) / sqrLength);
}

Vector3 Vector3::ClampMagnitude(const Vector3& v, float maxLength) {
    return vector_ops::ClampMagnitude(v, maxLength);
}

} // namespace engine
