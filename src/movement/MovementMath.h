// The vector projections the character controller is written with. ProjectVectorOnPlane and
// ProjectPointOnLine take their direction as given (not normalised): callers rely on that.
#pragma once

#include "platform/engine/math/Vector3.h"

namespace movement_math {

using engine::Vector3;

// v without its part along n, with n used as given: v - n * dot(n, v).
constexpr Vector3 ProjectVectorOnPlane(const Vector3& n, const Vector3& v) {
    return v - n * Vector3::Dot(n, v);
}

// p moved onto the plane through p0 with normal n: p - normalised(n) * dot(n, p - p0).
inline Vector3 ProjectPointOnPlane(const Vector3& n, const Vector3& p0, const Vector3& p) {
    return p - n.Normalized() * Vector3::Dot(n, p - p0);
}

// p0 + d * dot(d, p - p0), with d used as given.
constexpr Vector3 ProjectPointOnLine(const Vector3& p0, const Vector3& d, const Vector3& p) {
    return p0 + d * Vector3::Dot(d, p - p0);
}

} // namespace movement_math
