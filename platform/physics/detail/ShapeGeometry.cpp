#include "platform/physics/detail/ShapeGeometry.h"

#include <cmath>
#include <limits>

namespace physics::detail {

namespace {

Vector3 AxisOf(int axis) noexcept {
    return axis == 0 ? Vector3::right : (axis == 2 ? Vector3::forward : Vector3::up);
}

SurfacePoint ClosestOnBox(const ShapeGeometry& box, const Vector3& point) noexcept {
    const Quaternion inverse = Quaternion::Inverse(box.rotation);
    const Vector3 local = inverse * (point - box.center);
    const Vector3& h = box.halfExtents;
    Vector3 clamped(std::fmax(-h.x, std::fmin(local.x, h.x)),
                    std::fmax(-h.y, std::fmin(local.y, h.y)),
                    std::fmax(-h.z, std::fmin(local.z, h.z)));
    const bool inside =
        std::fabs(local.x) <= h.x && std::fabs(local.y) <= h.y && std::fabs(local.z) <= h.z;
    if (!inside) {
        const Vector3 world = box.center + box.rotation * clamped;
        return {world, (point - world).Magnitude()};
    }
    // Inside: out through the nearest face.
    int nearest = 0;
    float nearestGap = std::numeric_limits<float>::max();
    for (int i = 0; i < 3; ++i) {
        const float gap = h[i] - std::fabs(local[i]);
        if (gap < nearestGap) {
            nearestGap = gap;
            nearest = i;
        }
    }
    clamped[nearest] = local[nearest] < 0.0f ? -h[nearest] : h[nearest];
    return {box.center + box.rotation * clamped, -nearestGap};
}

SurfacePoint ClosestOnRound(const Vector3& core, float radius, const Vector3& point,
                            const Vector3& fallbackDirection) noexcept {
    const Vector3 out = point - core;
    const float length = out.Magnitude();
    const Vector3 direction = length > 1e-7f ? out / length : fallbackDirection;
    return {core + direction * radius, length - radius};
}

Vector3 CapsuleCore(const ShapeGeometry& capsule, const Vector3& point) noexcept {
    const Vector3 axis = capsule.rotation * AxisOf(capsule.axis);
    const float along = Vector3::Dot(point - capsule.center, axis);
    const float clamped = std::fmax(-capsule.halfSegment, std::fmin(along, capsule.halfSegment));
    return capsule.center + axis * clamped;
}

} // namespace

SurfacePoint ClosestOnSolid(const ShapeGeometry& shape, const Vector3& point) noexcept {
    switch (shape.kind) {
    case ShapeGeometry::Kind::Box:
        return ClosestOnBox(shape, point);
    case ShapeGeometry::Kind::Sphere:
        return ClosestOnRound(shape.center, shape.radius, point, shape.rotation * Vector3::up);
    case ShapeGeometry::Kind::Capsule: {
        // A point on the axis has no way out that is nearer than another: take one across it.
        const Vector3 across = shape.rotation * AxisOf((shape.axis + 1) % 3);
        return ClosestOnRound(CapsuleCore(shape, point), shape.radius, point, across);
    }
    case ShapeGeometry::Kind::Mesh:
        break;
    }
    return {point, 0.0f};
}

Vector3 SolidNormalAt(const ShapeGeometry& shape, const Vector3& surfacePoint) noexcept {
    switch (shape.kind) {
    case ShapeGeometry::Kind::Box: {
        const Vector3 local = Quaternion::Inverse(shape.rotation) * (surfacePoint - shape.center);
        int best = 0;
        float bestRatio = -1.0f;
        for (int i = 0; i < 3; ++i) {
            const float extent = shape.halfExtents[i];
            const float ratio = extent > 0.0f ? std::fabs(local[i]) / extent : 1.0f;
            if (ratio > bestRatio) {
                bestRatio = ratio;
                best = i;
            }
        }
        Vector3 normal;
        normal[best] = local[best] < 0.0f ? -1.0f : 1.0f;
        return shape.rotation * normal;
    }
    case ShapeGeometry::Kind::Sphere:
        return (surfacePoint - shape.center).Normalized();
    case ShapeGeometry::Kind::Capsule:
        return (surfacePoint - CapsuleCore(shape, surfacePoint)).Normalized();
    case ShapeGeometry::Kind::Mesh:
        break;
    }
    return Vector3::up;
}

// Closest point on a triangle by the regions of its corners and edges.
Vector3 ClosestOnTriangle(const Triangle& t, const Vector3& p) noexcept {
    const Vector3 ab = t.b - t.a, ac = t.c - t.a, ap = p - t.a;
    const float d1 = Vector3::Dot(ab, ap), d2 = Vector3::Dot(ac, ap);
    if (d1 <= 0.0f && d2 <= 0.0f) {
        return t.a;
    }
    const Vector3 bp = p - t.b;
    const float d3 = Vector3::Dot(ab, bp), d4 = Vector3::Dot(ac, bp);
    if (d3 >= 0.0f && d4 <= d3) {
        return t.b;
    }
    const float vc = d1 * d4 - d3 * d2;
    if (vc <= 0.0f && d1 >= 0.0f && d3 <= 0.0f) {
        return t.a + ab * (d1 / (d1 - d3));
    }
    const Vector3 cp = p - t.c;
    const float d5 = Vector3::Dot(ab, cp), d6 = Vector3::Dot(ac, cp);
    if (d6 >= 0.0f && d5 <= d6) {
        return t.c;
    }
    const float vb = d5 * d2 - d1 * d6;
    if (vb <= 0.0f && d2 >= 0.0f && d6 <= 0.0f) {
        return t.a + ac * (d2 / (d2 - d6));
    }
    const float va = d3 * d6 - d5 * d4;
    if (va <= 0.0f && (d4 - d3) >= 0.0f && (d5 - d6) >= 0.0f) {
        return t.b + (t.c - t.b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
    }
    const float denominator = 1.0f / (va + vb + vc);
    return t.a + ab * (vb * denominator) + ac * (vc * denominator);
}

bool ClosestOnTriangles(std::span<const Triangle> triangles, const Vector3& point,
                        SurfacePoint& out) noexcept {
    bool found = false;
    float best = std::numeric_limits<float>::max();
    for (const Triangle& t : triangles) {
        const Vector3 q = ClosestOnTriangle(t, point);
        const float sqr = (point - q).SqrMagnitude();
        if (sqr < best) {
            best = sqr;
            out.point = q;
            found = true;
        }
    }
    if (found) {
        out.distance = std::sqrt(best);
    }
    return found;
}

} // namespace physics::detail
