/*
 * Implements the Vector2 operations that need a square root, a checked index or the full Vector3
 * type. Length, normalising, angle, stepping and clamping run through shared templates, which call
 * back into Vector2's own SqrMagnitude, Dot and operators.
 */
#include "platform/engine/math/Vector2.h"

#include "platform/engine/math/Vector3.h"
#include "platform/engine/math/VectorOps.h"

namespace engine {
namespace {

// The order here decides what an index means, and the array's length is the bound that indexing
// checks.
constexpr float Vector2::*const kComponents[] = {&Vector2::x, &Vector2::y};

} // namespace

// Defined here because the header only forward-declares Vector3, whose own header includes
// Vector2.h.
Vector2::Vector2(const Vector3& v) : x(v.x), y(v.y) {}

float Vector2::operator[](int index) const {
    return vector_ops::ComponentAt(*this, kComponents, index, "Invalid Vector2 index!");
}

float& Vector2::operator[](int index) {
    return vector_ops::ComponentAt(*this, kComponents, index, "Invalid Vector2 index!");
}

float Vector2::Magnitude() const {
    return vector_ops::Magnitude(*this);
}

Vector2 Vector2::Normalized() const {
    return vector_ops::Normalized(*this);
}

float Vector2::Angle(const Vector2& from, const Vector2& to) {
    return vector_ops::Angle(from, to);
}

Vector2 Vector2::Lerp(const Vector2& a, const Vector2& b, float t) {
    return LerpUnclamped(a, b, Mathf::Clamp01(t));
}

Vector2 Vector2::MoveTowards(const Vector2& current, const Vector2& target,
                             float maxDistanceDelta) {
    return vector_ops::MoveTowards(current, target, maxDistanceDelta);
}

Vector2 Vector2::ClampMagnitude(const Vector2& v, float maxLength) {
    return vector_ops::ClampMagnitude(v, maxLength);
}

} // namespace engine
