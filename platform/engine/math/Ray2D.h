// A half-line in 2D, for 2D picking. The direction is normalised on construction (zero stays
// zero), so GetPoint(d) lies at distance d from the origin.
#pragma once

#include "platform/engine/math/Vector2.h"

namespace engine {

struct Ray2D {
    Vector2 origin;
    Vector2 direction = Vector2::right;

    Ray2D() = default;
    Ray2D(const Vector2& origin_, const Vector2& direction_)
        : origin(origin_), direction(direction_.Normalized()) {}

    void SetDirection(const Vector2& d) { direction = d.Normalized(); }
    Vector2 GetPoint(float distance) const { return origin + direction * distance; }
};

} // namespace engine
