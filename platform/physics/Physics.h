// The physics queries of the scene: ray casts, sphere casts, overlap spheres and closest surface
// points against the enabled colliders of active objects, filtered by a layer mask. Queries see
// every collider at its current pose, scale and layer, also right after it moved or changed
// layer within the frame. Called by the movement components and the game logic; main thread.
//
// Shared rules: a ray or sphere cast never reports a collider it starts inside (or, for a
// sphere, overlapping); a sphere cast starting in touch with a mesh triangle and moving away
// from it or along it does not meet that triangle, but still meets the rest of the mesh; rays
// meet only the front faces of mesh colliders; a sphere that touches a collider within
// kTouchTolerance overlaps it.
#pragma once

#include "platform/engine/LayerMask.h"
#include "platform/engine/ObjectPtr.h"
#include "platform/engine/math/Vector3.h"
#include "platform/physics/RaycastHit.h"

#include <vector>

namespace physics {

class Collider;
namespace detail {
class ColliderBody;
}

class Physics {
public:
    // Gap (world units) up to which a sphere touching a collider counts as overlapping it.
    static constexpr float kTouchTolerance = 1e-4f;
    // The longest cast measured; longer (or infinite) distances are cut to it.
    static constexpr float kMaxCastDistance = 1e6f;
    // Every layer.
    static constexpr engine::LayerMask kAllLayers{0xFFFFFFFFu};

    // The nearest collider on layers of `layerMask` met by the ray from origin along direction
    // (normalised here; a zero direction meets nothing) within maxDistance.
    static bool Raycast(const engine::Vector3& origin, const engine::Vector3& direction,
                        RaycastHit& hit, float maxDistance = kMaxCastDistance,
                        engine::LayerMask layerMask = kAllLayers);
    // The same for a sphere of `radius` moved from origin; the hit point is where the sphere
    // touches the collider, the normal points from there to the sphere's centre.
    static bool SphereCast(const engine::Vector3& origin, float radius,
                           const engine::Vector3& direction, RaycastHit& hit,
                           float maxDistance = kMaxCastDistance,
                           engine::LayerMask layerMask = kAllLayers);
    // The colliders on layers of `layerMask` that the sphere overlaps or touches, into
    // `results` (cleared first; its storage is reused, so a steady caller allocates nothing).
    // Returns their count.
    static int OverlapSphere(const engine::Vector3& center, float radius,
                             std::vector<engine::ObjectPtr<Collider>>& results,
                             engine::LayerMask layerMask = kAllLayers);
    // The point of the collider's surface nearest to `to` (for a point inside a box, sphere or
    // capsule, the nearest point of its surface). A mesh collider is measured by its triangles
    // within `radius` of the point. False, with `closest` the zero vector, when nothing could be
    // measured: a collider not in the queries, a mesh with no triangle near, or a mesh collider
    // without a mesh (reported once per collider as an error).
    static bool ClosestPointOnSurface(Collider& collider, const engine::Vector3& to, float radius,
                                      engine::Vector3& closest);

private:
    friend class Collider;
    static bool CastAgainst(detail::ColliderBody& body, const engine::Vector3& origin,
                            const engine::Vector3& direction, float radius, float maxDistance,
                            RaycastHit& hit);
    static bool Cast(const engine::Vector3& origin, float radius, const engine::Vector3& direction,
                     RaycastHit& hit, float maxDistance, engine::LayerMask layerMask);
};

} // namespace physics
