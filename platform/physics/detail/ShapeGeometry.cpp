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

namespace {

// Whether a point of the triangle's plane lies within the triangle (edges included).
bool InsideTriangle(const Triangle& t, const Vector3& normal, const Vector3& q) noexcept {
    return Vector3::Dot(Vector3::Cross(t.b - t.a, q - t.a), normal) >= 0.0f &&
           Vector3::Dot(Vector3::Cross(t.c - t.b, q - t.b), normal) >= 0.0f &&
           Vector3::Dot(Vector3::Cross(t.a - t.c, q - t.c), normal) >= 0.0f;
}

// The first time at which the point origin + direction * t comes within `radius` of the line
// through p along `axis` (a corner when axis is zero), measured apart from the motion along the
// line so that far starts keep their precision. False when it never does or starts within.
bool FirstReach(const Vector3& p, const Vector3& axis, const Vector3& origin,
                const Vector3& direction, float radius, float& t) noexcept {
    Vector3 m = origin - p;
    Vector3 d = direction;
    const float axisLength = Vector3::Dot(axis, axis);
    if (axisLength > 0.0f) {
        m = m - axis * (Vector3::Dot(m, axis) / axisLength);
        d = d - axis * (Vector3::Dot(d, axis) / axisLength);
    }
    const float a = Vector3::Dot(d, d);
    const float b = Vector3::Dot(m, d);
    if (a < 1e-12f || b >= 0.0f) {
        return false; // moving along the line, or not towards it
    }
    // Distance at closest approach, from the part of m across the motion.
    const Vector3 across = m - d * (b / a);
    const float miss = Vector3::Dot(across, across);
    const float radiusSquared = radius * radius;
    if (miss > radiusSquared || Vector3::Dot(m, m) <= radiusSquared) {
        return false;
    }
    t = (-b - std::sqrt((radiusSquared - miss) * a)) / a;
    return true;
}

} // namespace

bool SweepSphereTriangle(const Triangle& t, const Vector3& origin, const Vector3& direction,
                         float radius, float maxDistance, float& travelled) noexcept {
    const Vector3 cross = Vector3::Cross(t.b - t.a, t.c - t.a);
    const float area = cross.Magnitude();
    if (area > 1e-12f) {
        const Vector3 front = cross / area;
        // Measured on the side the sphere is on: both sides of a triangle are met.
        float height = Vector3::Dot(origin - t.a, front);
        const float side = height < 0.0f ? -1.0f : 1.0f;
        height *= side;
        const float approach = Vector3::Dot(direction, front) * side;
        // A sphere already reaching across the plane meets the triangle first at its rim.
        if (approach < 0.0f && height >= radius) {
            const float along = (height - radius) / -approach;
            if (along > maxDistance) {
                return false; // the face's plane is the nearest the triangle can be
            }
            const Vector3 touch = origin + direction * along - front * (radius * side);
            if (InsideTriangle(t, front, touch)) {
                travelled = along;
                return true;
            }
        }
    }
    bool found = false;
    float best = maxDistance;
    const Vector3 corners[3] = {t.a, t.b, t.c};
    for (int i = 0; i < 3; ++i) {
        const Vector3& p = corners[i];
        const Vector3 edge = corners[(i + 1) % 3] - p;
        float reach = 0.0f;
        if (FirstReach(p, Vector3::zero, origin, direction, radius, reach) && reach <= best) {
            best = reach;
            found = true;
        }
        const float edgeLength = Vector3::Dot(edge, edge);
        if (edgeLength > 0.0f && FirstReach(p, edge, origin, direction, radius, reach) &&
            reach <= best) {
            const float share = Vector3::Dot(origin + direction * reach - p, edge) / edgeLength;
            if (share >= 0.0f && share <= 1.0f) {
                best = reach;
                found = true;
            }
        }
    }
    if (found) {
        travelled = best;
    }
    return found;
}

} // namespace physics::detail
