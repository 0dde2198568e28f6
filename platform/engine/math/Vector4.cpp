/*
 * Implements the Vector4 operations that are not inline in the header, by forwarding to the shared
 * vector templates; w counts in them like any other component.
 */
#include "platform/engine/math/Vector4.h"

#include "platform/engine/math/VectorOps.h"

namespace engine {
namespace {

constexpr float Vector4::*const kComponents[] = {&Vector4::x, &Vector4::y, &Vector4::z,
                                                 &Vector4::w};

} // namespace

float Vector4::operator[](int index) const {
    return vector_ops::ComponentAt(*this, kComponents, index, "Invalid Vector4 index!");
}

float& Vector4::operator[](int index) {
    return vector_ops::ComponentAt(*this, kComponents, index, "Invalid Vector4 index!");
}

float Vector4::Magnitude() const {
    return vector_ops::Magnitude(*this);
}

Vector4 Vector4::Normalized() const {
    return vector_ops::Normalized(*this);
}

// Clamping t first keeps the result between a and b; LerpUnclamped does the arithmetic.
Vector4 Vector4::Lerp(const Vector4& a, const Vector4& b, float t) {
    return LerpUnclamped(a, b, Mathf::Clamp01(t));
}

Vector4 Vector4::MoveTowards(const Vector4& current, const Vector4& target,
                             float maxDistanceDelta) {
    return vector_ops::MoveTowards(current, target, maxDistanceDelta);
}

// The length of b does not affect the result, and a (nearly) zero b gives zero.
Vector4 Vector4::Project(const Vector4& a, const Vector4& b) {
    return vector_ops::Project(a, b);
}

} // namespace engine
