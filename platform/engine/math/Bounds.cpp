/*
 * Each query rebuilds the min and max corners from the stored centre and half extents. Encapsulate
 * goes through the corners and back with SetMinMax, while Expand changes the extents alone and
 * leaves the centre in place.
 */
#include "platform/engine/math/Bounds.h"

#include "platform/engine/math/Mathf.h"

#include <algorithm>
#include <cmath>

namespace engine {

void Bounds::Encapsulate(const Vector3& point) {
    SetMinMax(Vector3::Min(min(), point), Vector3::Max(max(), point));
}

void Bounds::Encapsulate(const Bounds& b) {
    // Two opposite corners are enough, since min and max are taken per axis.
    Encapsulate(b.center - b.extents);
    Encapsulate(b.center + b.extents);
}

void Bounds::Expand(float amount) {
    extents += Vector3(amount, amount, amount) * 0.5f;
}

void Bounds::Expand(const Vector3& amount) {
    extents += amount * 0.5f;
}

bool Bounds::Contains(const Vector3& p) const {
    const Vector3 lo = min(), hi = max();
    return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
}

bool Bounds::Intersects(const Bounds& b) const {
    const Vector3 lo = min(), hi = max(), blo = b.min(), bhi = b.max();
    return lo.x <= bhi.x && hi.x >= blo.x && lo.y <= bhi.y && hi.y >= blo.y && lo.z <= bhi.z &&
           hi.z >= blo.z;
}

Vector3 Bounds::ClosestPoint(const Vector3& p) const {
    const Vector3 lo = min(), hi = max();
    return {Mathf::Clamp(p.x, lo.x, hi.x), Mathf::Clamp(p.y, lo.y, hi.y),
            Mathf::Clamp(p.z, lo.z, hi.z)};
}

// 0 for a point inside or on a face, because ClosestPoint then returns p itself.
float Bounds::SqrDistance(const Vector3& p) const {
    return (ClosestPoint(p) - p).SqrMagnitude();
}

bool Bounds::IntersectRay(const Ray& ray, float& distance) const {
    // Slab test: the ray's entry is the latest of the per-axis entries, its exit the earliest
    // exit.
    const Vector3 lo = min(), hi = max();
    float tMin = -Mathf::Infinity, tMax = Mathf::Infinity;
    for (int axis = 0; axis < 3; ++axis) {
        const float o = ray.origin[axis], d = ray.direction[axis];
        // A ray parallel to this slab never crosses its faces, and dividing by 0 could give NaN
        // for an origin on a face. The origin must already lie between them.
        if (d == 0.0f) {
            if (o < lo[axis] || o > hi[axis])
                return false;
            continue;
        }
        float t0 = (lo[axis] - o) / d, t1 = (hi[axis] - o) / d;
        // A negative direction meets the hi face first. For a slab 0..2, origin 3 and direction
        // -1, t0 = 3 and t1 = 1 become 1 and 3.
        if (t0 > t1)
            std::swap(t0, t1);
        tMin = std::max(tMin, t0);
        tMax = std::min(tMax, t1);
        if (tMin > tMax)
            return false;
    }
    // The whole box lies behind the origin. distance is left unwritten when the result is false.
    if (tMax < 0.0f)
        return false;
    distance = tMin > 0.0f ? tMin : 0.0f;
    return true;
}

} // namespace engine
