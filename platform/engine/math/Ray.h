// A half-line in 3D, for physics ray casts and picking. The direction is normalised on
// construction (zero stays zero), so GetPoint(d) lies at distance d from the origin.
#pragma once

#include "platform/engine/math/Vector3.h"

namespace engine {

struct Ray {
    Vector3 origin;
    Vector3 direction = Vector3::forward;

    Ray() = default;
    Ray(const Vector3& origin_, const Vector3& direction_)
        : origin(origin_), direction(direction_.Normalized()) {}

    /// Sets the direction, normalised.
    void SetDirection(const Vector3& d) { direction = d.Normalized(); }
    Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

} // namespace engine
