// The world-space geometry of one collider and the exact distance, closest-point and normal
// answers the queries are built from. Boxes, spheres and capsules are measured analytically;
// meshes through the triangles near the point (given by the caller). Physics-internal.
#pragma once

#include "platform/engine/math/Quaternion.h"
#include "platform/engine/math/Vector3.h"

#include <span>

namespace physics::detail {

using engine::Quaternion;
using engine::Vector3;

struct Triangle {
    Vector3 a, b, c;
};

struct ShapeGeometry {
    enum class Kind { Box, Sphere, Capsule, Mesh };
    Kind kind = Kind::Box;
    Vector3 center;               // world centre (mesh: the transform's position)
    Quaternion rotation;          // world rotation
    Vector3 halfExtents;          // box, world units
    float radius = 0.0f;          // sphere and capsule, world units
    float halfSegment = 0.0f;     // capsule: half the distance between its cap centres
    int axis = 1;                 // capsule: local axis of its length (0 x, 1 y, 2 z)
    Vector3 scale = Vector3::one; // mesh: the lossy scale its vertices are taken at

    bool operator==(const ShapeGeometry&) const = default;
};

struct SurfacePoint {
    Vector3 point;         // closest point on the surface
    float distance = 0.0f; // from the query point to the surface; negative inside a solid
};

// Closest surface point of a solid kind (box, sphere, capsule). Inside a solid the nearest
// point of its surface, with a negative distance.
SurfacePoint ClosestOnSolid(const ShapeGeometry& shape, const Vector3& point) noexcept;
// The outward unit normal of a solid at a point of its surface.
Vector3 SolidNormalAt(const ShapeGeometry& shape, const Vector3& surfacePoint) noexcept;
// Closest point on a set of world-space triangles; false when the set is empty.
bool ClosestOnTriangles(std::span<const Triangle> triangles, const Vector3& point,
                        SurfacePoint& out) noexcept;
Vector3 ClosestOnTriangle(const Triangle& t, const Vector3& point) noexcept;

// A sphere of `radius` (0: a ray) moving from origin along the unit direction, against a convex
// shape given by its distance function, which must be exact outside the shape (it is stepped
// by, with secant steps). Returns false when the sphere starts inside or overlapping, or
// reaches nothing within maxDistance; else the travelled distance.
template <class DistanceFn>
bool SweepDistance(DistanceFn&& distance, const Vector3& origin, const Vector3& direction,
                   float radius, float maxDistance, float& travelled) noexcept;

// A sphere of `radius` moving from origin along the unit direction against one triangle (both
// sides), solved exactly: the first touch of its face, an edge or a corner within maxDistance.
// The sphere must start clear of the triangle (see the start rules of the mesh cast).
bool SweepSphereTriangle(const Triangle& t, const Vector3& origin, const Vector3& direction,
                         float radius, float maxDistance, float& travelled) noexcept;

// ---- template ----

// Contact counts from this gap on; and the start is inside only below minus this.
inline constexpr float kSweepContactGap = 1e-6f;
inline constexpr float kStartInsideSlack = 1e-5f;

template <class DistanceFn>
bool SweepDistance(DistanceFn&& distance, const Vector3& origin, const Vector3& direction,
                   float radius, float maxDistance, float& travelled) noexcept {
    float t = 0.0f;
    float gap = distance(origin) - radius;
    if (gap < -kStartInsideSlack) {
        return false;
    }
    if (gap <= kSweepContactGap) {
        // Touching at the start: a contact only when moving in, not when sliding off.
        const float probe = 1e-4f;
        if (distance(origin + direction * probe) - radius >= gap) {
            return false;
        }
        travelled = 0.0f;
        return true;
    }
    float previousT = 0.0f;
    float previousGap = 0.0f;
    bool havePrevious = false;
    constexpr int kMaxSteps = 96;
    for (int step = 0; step < kMaxSteps; ++step) {
        // The gap never shrinks faster than the sphere travels, so stepping by it never passes
        // the surface; for a convex shape the secant through the last two gaps does not either
        // and closes slanted approaches in a few steps.
        float advance = gap;
        if (havePrevious && previousGap > gap) {
            const float secant = gap * (t - previousT) / (previousGap - gap);
            if (secant > advance) {
                advance = secant;
            }
        }
        previousT = t;
        previousGap = gap;
        havePrevious = true;
        t += advance;
        if (t > maxDistance) {
            return false;
        }
        gap = distance(origin + direction * t) - radius;
        if (gap <= kSweepContactGap) {
            travelled = t;
            return true;
        }
    }
    if (gap <= 1e-4f) {
        travelled = t;
        return true;
    }
    return false;
}

} // namespace physics::detail
