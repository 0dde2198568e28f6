// The component-wise operations the float vector types (and Color, Quaternion for indexing) share,
// written once over the type. Only the math .cpp files include it; each public method forwards
// here, so the types keep their own signatures and the edge thresholds stay in one place.
#pragma once

#include "platform/base/Errors.h"
#include "platform/engine/math/Mathf.h"
#include "platform/engine/math/VectorConventions.h"

#include <cmath>
#include <cstddef>
#include <type_traits>

namespace engine::vector_ops {

// The member at index in the type's component table; IndexOutOfRangeException(message)
// otherwise. Serves both the const and the mutable operator[] (V deduces as const or not).
template <class V, std::size_t N>
decltype(auto) ComponentAt(V& v, float std::remove_const_t<V>::*const (&members)[N], int index,
                           const char* message) {
    if (index < 0 || static_cast<std::size_t>(index) >= N)
        throw IndexOutOfRangeException(message);
    return (v.*members[index]);
}

template <class V> float Magnitude(const V& v) {
    return std::sqrt(v.SqrMagnitude());
}

template <class V> V Normalized(const V& v) {
    const float mag = Magnitude(v);
    return mag > vector_conventions::NormalizeEpsilon ? v / mag : V::zero;
}

template <class V> float Angle(const V& from, const V& to) {
    // The product of the squared lengths is taken in float on purpose: vectors so short that it
    // underflows count as zero, like the threshold says.
    const float denominator = std::sqrt(from.SqrMagnitude() * to.SqrMagnitude());
    if (denominator < vector_conventions::AngleDenominatorEpsilon)
        return 0.0f;
    const float cosine = Mathf::Clamp(V::Dot(from, to) / denominator, -1.0f, 1.0f);
    return static_cast<float>(std::acos(static_cast<double>(cosine))) * Mathf::Rad2Deg;
}

template <class V> V MoveTowards(const V& current, const V& target, float maxDistanceDelta) {
    const V toTarget = target - current;
    const float sqrDistance = toTarget.SqrMagnitude();
    if (sqrDistance == 0.0f ||
        (maxDistanceDelta >= 0.0f && sqrDistance <= maxDistanceDelta * maxDistanceDelta))
        return target;
    return current + toTarget / std::sqrt(sqrDistance) * maxDistanceDelta;
}

template <class V> V ClampMagnitude(const V& v, float maxLength) {
    const float sqrLength = v.SqrMagnitude();
    if (sqrLength <= maxLength * maxLength)
        return v;
    return v / std::sqrt(sqrLength) * maxLength;
}

// v projected onto the line of onNormal; zero when onNormal is (nearly) zero.
template <class V> V Project(const V& v, const V& onNormal) {
    const float sqrLength = V::Dot(onNormal, onNormal);
    if (sqrLength < Mathf::Epsilon)
        return V::zero;
    return onNormal * (V::Dot(v, onNormal) / sqrLength);
}

} // namespace engine::vector_ops
