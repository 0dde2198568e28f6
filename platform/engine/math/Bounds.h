// Axis-aligned bounding box (centre and half extents) for renderer and collider bounds. A value
// type; boxes touching at a face count as intersecting and points on a face as contained.
#pragma once

#include "platform/engine/math/Ray.h"
#include "platform/engine/math/Vector3.h"

namespace engine {

struct Bounds {
    Vector3 center;
    /// Half the size along each axis.
    Vector3 extents;

    constexpr Bounds() = default;
    /// size is the full size (twice the extents).
    constexpr Bounds(const Vector3& center_, const Vector3& size)
        : center(center_), extents(size * 0.5f) {}

    constexpr Vector3 size() const { return extents * 2.0f; }
    constexpr void SetSize(const Vector3& s) { extents = s * 0.5f; }
    constexpr Vector3 min() const { return center - extents; }
    constexpr Vector3 max() const { return center + extents; }
    constexpr void SetMinMax(const Vector3& min, const Vector3& max) {
        extents = (max - min) * 0.5f;
        center = min + extents;
    }

    bool operator==(const Bounds& b) const { return center == b.center && extents == b.extents; }

    /// Grows the box to hold point.
    void Encapsulate(const Vector3& point);
    /// Grows the box to hold the box b.
    void Encapsulate(const Bounds& b);
    /// Adds amount to the size along every axis (half of it on each side).
    void Expand(float amount);
    void Expand(const Vector3& amount);

    bool Contains(const Vector3& point) const;
    bool Intersects(const Bounds& b) const;
    /// The point of the box nearest to point (point itself when inside).
    Vector3 ClosestPoint(const Vector3& point) const;
    float SqrDistance(const Vector3& point) const;
    /// Whether the ray meets the box; distance receives the distance along the ray to the first
    /// hit (0 when the origin is inside).
    bool IntersectRay(const Ray& ray, float& distance) const;
    bool IntersectRay(const Ray& ray) const {
        float d;
        return IntersectRay(ray, d);
    }
};

} // namespace engine
