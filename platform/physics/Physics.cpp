/*
 * Answers the scene queries in two stages: the broad phase of PhysicsWorld names the bodies whose
 * bounds lie near the query, then an exact test decides on each. Solids are measured by their
 * distance to a point, meshes by their triangles. Every query calls Sync before it measures, so
 * that pending moves and size changes are applied. The mesh tests share one triangle buffer owned
 * by PhysicsWorld, and its contents hold only until the next TrianglesNear call fills it again.
 */
#include "platform/physics/Physics.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/physics/Collider.h"
#include "platform/physics/detail/PhysicsWorld.h"

#include <cmath>
#include <limits>

namespace physics {

using detail::ColliderBody;
using detail::PhysicsWorld;
using detail::ShapeGeometry;
using detail::SurfacePoint;
using detail::Triangle;
using engine::Vector3;

namespace {

// The layer is read from the owner's object at each query, so a layer change needs no dirty mark
// or Sync.
bool OnLayers(const ColliderBody& body, engine::LayerMask mask) noexcept {
    return mask.Contains(body.Owner().GetGameObject().GetLayer());
}

// With no triangle to measure, the result is the largest float, which fails the caller's
// comparison with its reach.
float MinDistanceToTriangles(const std::vector<Triangle>& triangles, const Vector3& point) {
    SurfacePoint surface;
    return detail::ClosestOnTriangles(triangles, point, surface)
               ? surface.distance
               : std::numeric_limits<float>::max();
}

// NaN needs its own test because every comparison with it is false, and it would pass through as a
// distance. Negative distances do pass through; Cast turns them away.
float CutDistance(float distance) noexcept {
    return std::isnan(distance) || distance > Physics::kMaxCastDistance ? Physics::kMaxCastDistance
                                                                        : distance;
}

// The share of the motion towards a touched triangle below which it counts as along it.
constexpr float kAlongSlack = 1e-5f;

// A sphere's sweep against a mesh: each triangle near the path solved exactly.
bool SweepMesh(const ColliderBody& body, const Vector3& origin, const Vector3& direction,
               float radius, float maxDistance, float& travelled, const Triangle*& met) {
    // The shared buffer: the pointer returned in met points into it, so the caller must use it
    // before anything fills the buffer again.
    std::vector<Triangle>& triangles = PhysicsWorld::Get().TriangleScratch();
    const Vector3 end = origin + direction * maxDistance;
    const Vector3 reach(radius, radius, radius);
    // The box around the sphere at both ends of the path holds the whole sweep, since the path is
    // straight.
    body.TrianglesNear(Vector3::Min(origin, end) - reach, Vector3::Max(origin, end) + reach,
                       triangles);
    met = nullptr;
    float nearest = maxDistance;
    for (const Triangle& triangle : triangles) {
        const Vector3 toSurface = detail::ClosestOnTriangle(triangle, origin) - origin;
        const float gap = toSurface.Magnitude() - radius;
        // One overlapping triangle rules out the whole mesh, even if an earlier triangle already
        // gave a hit. The slack keeps rounding at a bare touch from counting as overlap.
        if (gap < -detail::kStartInsideSlack) {
            return false; // starts overlapping the surface: the collider is not met at all
        }
        // Stays zero for a touching triangle that the sphere moves into, which makes it a hit at
        // distance 0.
        float along = 0.0f;
        if (gap <= detail::kSweepContactGap) {
            // Touching at the start: a hit at once when moving into this triangle; moving away
            // from it or along it meets nothing here, though the rest of the mesh still may.
            if (Vector3::Dot(toSurface, direction) <= kAlongSlack * toSurface.Magnitude()) {
                continue;
            }
        } else if (!detail::SweepSphereTriangle(triangle, origin, direction, radius, nearest,
                                                along)) {
            // The sweep gets the best distance so far as its limit, so each hit narrows the search
            // for the triangles after it.
            continue;
        }
        // The null test lets a first hit at exactly maxDistance count, where the comparison alone
        // would refuse it.
        if (met == nullptr || along < nearest) {
            nearest = along;
            met = &triangle;
        }
    }
    if (met == nullptr) {
        return false;
    }
    travelled = nearest;
    return true;
}

} // namespace

// Tests one body exactly, by one of three ways: a Bullet ray for a mesh without radius, a triangle
// sweep for a mesh with one, and a distance sweep for solids. The direction must have length 1,
// because travelled is used as a world distance along it. hit is written only on success.
bool Physics::CastAgainst(ColliderBody& body, const Vector3& origin, const Vector3& direction,
                          float radius, float maxDistance, RaycastHit& hit) {
    // A mesh without triangles still has a point-sized shape in the tree and can be visited, so it
    // is turned away here.
    if (body.IsEmpty()) {
        return false;
    }
    const ShapeGeometry& shape = body.Geometry();
    float travelled = 0.0f;
    if (body.IsMesh()) {
        if (radius <= 0.0f) {
            Vector3 normal;
            if (!body.MeshRay(origin, direction, maxDistance, travelled, normal)) {
                return false;
            }
            hit.point = origin + direction * travelled;
            hit.normal = normal;
        } else {
            const Triangle* met = nullptr;
            if (!SweepMesh(body, origin, direction, radius, maxDistance, travelled, met)) {
                return false;
            }
            // The sphere's centre at contact. The touched point is measured again from there, and
            // the normal runs from it to the centre.
            const Vector3 center = origin + direction * travelled;
            hit.point = detail::ClosestOnTriangle(*met, center);
            hit.normal = (center - hit.point).Normalized();
        }
    } else {
        // A ray and a sphere share this path for solids: the sweep asks for the distance at points
        // along the way and compares it with the radius, which is 0 for a ray.
        const auto distance = [&](const Vector3& p) {
            return detail::ClosestOnSolid(shape, p).distance;
        };
        if (!detail::SweepDistance(distance, origin, direction, radius, maxDistance, travelled)) {
            return false;
        }
        const Vector3 center = origin + direction * travelled;
        const SurfacePoint surface = detail::ClosestOnSolid(shape, center);
        const Vector3 out = center - surface.point;
        hit.point = surface.point;
        // For a ray the centre ends on the surface itself, and a difference that short has no
        // usable direction. Below a length of about 1e-5 (1e-10 squared) the shape supplies the
        // normal instead.
        hit.normal = out.SqrMagnitude() > 1e-10f ? out.Normalized()
                                                 : detail::SolidNormalAt(shape, surface.point);
    }
    hit.distance = travelled;
    hit.collider = engine::ObjectPtr<Collider>(&body.Owner());
    return true;
}

bool Physics::Cast(const Vector3& origin, float radius, const Vector3& direction, RaycastHit& hit,
                   float maxDistance, engine::LayerMask layerMask) {
    // With a unit direction, distances along the path are world units whatever length the caller
    // passed.
    const Vector3 unit = direction.Normalized();
    maxDistance = CutDistance(maxDistance);
    if (unit == Vector3::zero || maxDistance < 0.0f || radius < 0.0f) {
        return false;
    }
    PhysicsWorld& world = PhysicsWorld::Get();
    // Must come before the tree is walked: a moved collider would otherwise be looked up at its
    // old bounds.
    world.Sync();
    bool found = false;
    float nearest = maxDistance;
    world.ForEachAlong(origin, origin + unit * maxDistance, radius, [&](ColliderBody& body) {
        if (!OnLayers(body, layerMask)) {
            // True asks for the next body; a filtered one must not end the walk.
            return true;
        }
        RaycastHit candidate;
        // The best distance so far is the limit for the next body. Bodies do not have to arrive in
        // order of distance, so the walk goes on after a hit; on a tie the first one visited
        // stays.
        if (CastAgainst(body, origin, unit, radius, nearest, candidate) &&
            (!found || candidate.distance < nearest)) {
            hit = candidate;
            nearest = candidate.distance;
            found = true;
        }
        return true;
    });
    return found;
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                      float maxDistance, engine::LayerMask layerMask) {
    return Cast(origin, 0.0f, direction, hit, maxDistance, layerMask);
}

bool Physics::SphereCast(const Vector3& origin, float radius, const Vector3& direction,
                         RaycastHit& hit, float maxDistance, engine::LayerMask layerMask) {
    return Cast(origin, radius, direction, hit, maxDistance, layerMask);
}

int Physics::OverlapSphere(const Vector3& center, float radius,
                           std::vector<engine::ObjectPtr<Collider>>& results,
                           engine::LayerMask layerMask) {
    results.clear();
    PhysicsWorld& world = PhysicsWorld::Get();
    world.Sync();
    // With a radius of 0.5 the reach is 0.5001, so a surface 0.50005 away still counts as touched.
    const float reach = radius + kTouchTolerance;
    const Vector3 extent(reach, reach, reach);
    world.ForEachInBox(center - extent, center + extent, [&](ColliderBody& body) {
        if (!OnLayers(body, layerMask) || body.IsEmpty()) {
            return true;
        }
        float distance = 0.0f;
        if (body.IsMesh()) {
            std::vector<Triangle>& triangles = world.TriangleScratch();
            body.TrianglesNear(center - extent, center + extent, triangles);
            distance = MinDistanceToTriangles(triangles, center);
        } else {
            distance = detail::ClosestOnSolid(body.Geometry(), center).distance;
        }
        // The tree compares bounding boxes only, so a body near a corner of the search box can be
        // visited and still fail here.
        if (distance <= reach) {
            results.emplace_back(&body.Owner());
        }
        return true;
    });
    return static_cast<int>(results.size());
}

bool Physics::ClosestPointOnSurface(Collider& collider, const Vector3& to, float radius,
                                    Vector3& closest) {
    // Set first, so that each failing return below leaves the zero vector.
    closest = Vector3::zero;
    ColliderBody* body = collider.m_body.get();
    // Only bodies in the world are refreshed by Sync; the geometry of any other could be out of
    // date.
    if (body == nullptr || !body->inWorld) {
        return false;
    }
    PhysicsWorld& world = PhysicsWorld::Get();
    world.Sync();
    if (!body->IsMesh()) {
        // The radius plays no part for solids: their nearest point is found at any distance.
        closest = detail::ClosestOnSolid(body->Geometry(), to).point;
        return true;
    }
    if (body->IsEmpty()) {
        if (!body->reportedUnmeasurable) {
            body->reportedUnmeasurable = true;
            engine::Log::Error("The mesh collider of \"" + collider.GetGameObject().GetName() +
                               "\" has no mesh: the closest point on its surface cannot be "
                               "measured");
        }
        return false;
    }
    // A negative radius counts by its size, which keeps the lower corner of the box below the
    // upper one.
    const float reach = std::fabs(radius) + kTouchTolerance;
    const Vector3 extent(reach, reach, reach);
    std::vector<Triangle>& triangles = world.TriangleScratch();
    body->TrianglesNear(to - extent, to + extent, triangles);
    SurfacePoint surface;
    if (!detail::ClosestOnTriangles(triangles, to, surface)) {
        return false;
    }
    closest = surface.point;
    return true;
}

} // namespace physics
