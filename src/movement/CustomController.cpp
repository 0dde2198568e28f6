/*
 * Keeps a capsule character out of colliders and on the ground by moving its transform directly.
 * Awake builds the list of spheres and the radius that the later steps depend on. From then on
 * CollideWithWorld runs the frame step: PushBack shifts the transform, ProbeGround measures what
 * lies below, SlopeLimit may take back a climb, and ClampToGround drops the character by the
 * measured distance. The steps share the transform and the four ground records, which ProbeGround
 * clears and refills. IsGrounded reads only those records, so its answer is as old as the last
 * probe.
 */
#include "src/movement/CustomController.h"

#include "platform/engine/Gizmos.h"
#include "platform/engine/LayerMask.h"
#include "platform/engine/Log.h"
#include "platform/engine/math/Mathf.h"
#include "platform/engine/math/Quaternion.h"
#include "platform/physics/Physics.h"
#include "src/movement/LayersManager.h"
#include "src/movement/MovementMath.h"

#include <cmath>

using engine::Vector3;
using movement_math::ProjectPointOnLine;
using movement_math::ProjectPointOnPlane;
using movement_math::ProjectVectorOnPlane;
using physics::Physics;
using physics::RaycastHit;

// Run state such as the last ground records is stored along with the settings. The strings are the
// stored names, so they must stay as they are even if a member is renamed.
void CustomController::Serialize(engine::Archive& ar) {
    ar.Field("debugSpheres", debugSpheres);
    ar.Field("myCollider", myCollider);
    ar.Field("numberOfSpheres", numberOfSpheres);
    ar.Field("recursivePushBack", recursivePushBack);
    ar.Field("feet", feet);
    ar.Field("collisionSpheres", collisionSpheres);
    ar.Field("_temporaryLayerIndex", _temporaryLayerIndex);
    ar.Field("radius", radius);
    ar.Field("castDistance", castDistance);
    ar.Field("slopeLimit", slopeLimit);
    ar.Field("initialPosition", initialPosition);
    ar.Field("_currentGround", _currentGround);
    ar.Field("_farGround", _farGround);
    ar.Field("_nearGround", _nearGround);
    ar.Field("_flushGround", _flushGround);
    ar.Field("_isClamping", _isClamping);
    ar.Field("slopeLimiting", slopeLimiting);
    ar.Field("overlappingColliders", overlappingColliders);
    ar.Field("sphere", sphere);
}

// The order matters: the sphere setup needs myCollider, and the closing probe needs the walk mask,
// the radius and the feet sphere. That probe lets IsGrounded answer before the first
// CollideWithWorld.
void CustomController::Awake() {
    LayersManager::colLayers = engine::LayerMask(kDefaultLayers);
    LayersManager::walk = engine::LayerMask(kDefaultLayers);
    if (myCollider == nullptr) {
        myCollider = GetComponentInChildren<physics::CapsuleCollider>();
    }
    SetCollisionParameters();
    _temporaryLayerIndex = engine::LayerMask::NameToLayer(_temporaryLayer);
    if (_temporaryLayerIndex < 0) {
        engine::Log::Error(
            "CustomController: the layer \"TempCast\" is not defined; push-back rays test "
            "each collider alone");
    }
    // Room for a crowded spot, so that the overlap queries do not grow it frame by frame.
    overlappingColliders.reserve(16);
    ProbeGround();
}

void CustomController::SetCollisionParameters() {
    physics::CapsuleCollider* capsule = myCollider.Get();
    if (capsule == nullptr) {
        engine::Log::Warning("Please attach a capsule collider to character");
        return;
    }
    const Vector3 scale = capsule->GetTransform().GetLocalScale();
    radius = capsule->GetRadius() * scale.x;
    for (int i = 0; i < numberOfSpheres; ++i) {
        if (i == 0) {
            sphere.offset = radius;
            sphere.isFeet = true;
            sphere.isHead = false;
            feet = sphere;
        } else if (i == numberOfSpheres - 1) {
            sphere.offset = capsule->GetHeight() * scale.y - radius;
            sphere.isFeet = false;
            sphere.isHead = true;
        } else {
            // Middle spheres keep the previous offset: they sit at the feet's height.
            sphere.isFeet = false;
            sphere.isHead = false;
        }
        collisionSpheres.push_back(sphere);
    }
}

// Reads the live transform on each call, so a position obtained before a push is out of date after
// it.
Vector3 CustomController::SpherePosition(const CollisionSphere& s) const {
    return GetTransform().GetPosition() + Up() * s.offset;
}

// Leaving one collider can carry the character into another, hence several passes; a pass that
// meets nothing ends them early.
void CustomController::CollideWithWorld() {
    for (int pass = 0; pass < recursivePushBack; ++pass) {
        if (!PushBack()) {
            break;
        }
    }
    ProbeGround();
    // SlopeLimit returns true only when it moved the transform, and the records then describe the
    // old place and must be measured again.
    if (slopeLimiting && SlopeLimit()) {
        ProbeGround();
    }
    // Clamping comes last because it trusts the distance measured at the present position. The
    // record is not updated afterwards, so IsGrounded still compares the gap from before the snap.
    if (_isClamping) {
        ClampToGround();
    }
}

// Moves the collider's object to a layer of its own for the length of one ray, so that nothing on
// other layers can block the ray or answer in its place. Without that layer the collider is asked
// directly.
bool CustomController::RayAgainst(physics::Collider& collider, const Vector3& origin,
                                  const Vector3& direction, float length) {
    RaycastHit hit;
    if (_temporaryLayerIndex < 0) {
        return collider.Raycast(engine::Ray(origin, direction), hit, length);
    }
    engine::GameObject& object = collider.GetGameObject();
    const int layer = object.GetLayer();
    object.SetLayer(_temporaryLayerIndex);
    const bool met = Physics::Raycast(origin, direction, hit, length,
                                      engine::LayerMask(1u << _temporaryLayerIndex));
    // The layer has to be put back before returning, or later overlap and ground queries would
    // miss this object.
    object.SetLayer(layer);
    return met;
}

// Goes from the last sphere to the first, so the feet have the final say on the position. The
// result tells whether a foreign collider was met, even if none of them caused a move.
bool CustomController::PushBack() {
    bool contact = false;
    engine::Transform& transform = GetTransform();
    for (auto s = collisionSpheres.rbegin(); s != collisionSpheres.rend(); ++s) {
        Physics::OverlapSphere(SpherePosition(*s), radius, overlappingColliders,
                               LayersManager::colLayers);
        for (const engine::ObjectPtr<physics::Collider>& handle : overlappingColliders) {
            physics::Collider* collider = handle.Get();
            if (collider == nullptr || handle == myCollider) {
                continue;
            }
            contact = true;
            // Worked out anew for each collider, because a push from an earlier one in the same
            // list has already moved the sphere.
            const Vector3 center = SpherePosition(*s);
            Vector3 closest;
            Physics::ClosestPointOnSurface(*collider, center, radius, closest);
            const Vector3 v = closest - center;
            // A zero v means the centre lies on the surface, which leaves no direction to push
            // along.
            if (closest == Vector3::zero || v == Vector3::zero) {
                continue;
            }
            const float length = v.Magnitude();
            const Vector3 direction = v.Normalized();
            Vector3 push;
            // Whether the ray meets the surface tells outside from inside. The small extra length
            // keeps it from stopping just short of the surface. With a radius of 0.5 and a length
            // of 0.3, a centre outside moves 0.2 away from the surface, and a centre inside moves
            // 0.8 towards and through it.
            if (RayAgainst(*collider, center, direction, length + _tinyTolerance)) {
                // Outside the collider: only a sphere reaching into it moves.
                if (length >= radius) {
                    continue;
                }
                push = -direction * (radius - length);
            } else {
                // Inside: out through the surface and a radius beyond.
                push = direction * (length + radius);
            }
            transform.SetPosition(transform.GetPosition() + push);
        }
    }
    return contact;
}

// Clears isValid in all four records, so a probe that returns early leaves no ground from the
// previous frame behind.
void CustomController::ResetGround() {
    _currentGround = GroundHit{};
    _farGround = GroundHit{};
    _nearGround = GroundHit{};
    _flushGround = GroundHit{};
}

// Turns the hit of a thinner sphere, or of a ray when smallerRadius is 0, into the hit a sphere of
// fullRadius would have on the same plane. Along up, a resting sphere's centre is radius / cosine
// above the plane. On a 60 degree slope the cosine is 0.5, so radii of 0.475 and 0.5 give heights
// of 0.95 and 1.0, and the centre is raised by 0.05.
RaycastHit CustomController::SimulateSphereCast(RaycastHit hit, float smallerRadius,
                                                const Vector3& origin, float fullRadius) const {
    const Vector3 up = Up();
    // A hit on a face that is (nearly) vertical gives no cosine to divide by; the floor keeps the
    // rebuilt centre finite. Such a centre lies far above the origin: ProbeGround then takes the
    // current ground as no distance down.
    const float cosine = std::fmax(std::cos(Vector3::Angle(hit.normal, up) * 0.017453292f), 1e-6f);
    const Vector3 center = hit.point + hit.normal * smallerRadius - up * (smallerRadius / cosine) +
                           up * (fullRadius / cosine);
    const float distance = Vector3::Distance(origin, center);
    hit.distance = distance < 1e-4f ? 0.0f : distance;
    hit.point = center - hit.normal * fullRadius;
    return hit;
}

void CustomController::ProbeGround() {
    ResetGround();
    const Vector3 up = Up();
    const Vector3 position = GetTransform().GetPosition();
    const Vector3 origin = SpherePosition(feet);
    // A sphere of 95% of the radius keeps clear of a wall that the full sphere just touches, so
    // the downward cast does not report that wall as ground.
    const float smallerRadius = radius * _groundingMaxPercentFromCenter;
    RaycastHit hit;
    if (!Physics::SphereCast(origin, smallerRadius, -up, hit, castDistance, LayersManager::walk)) {
        return;
    }
    RaycastHit rebuilt = SimulateSphereCast(hit, smallerRadius, origin, radius);
    // A grazed edge rebuilds the full-size sphere above where the cast started: that ground is
    // not below the character, and clamping by the distance to it would pull the character
    // down through it. Only this record is clamped by; the flush record keeps its distance.
    if (Vector3::Dot(rebuilt.point + rebuilt.normal * radius - origin, up) > 0.0f) {
        rebuilt.distance = 0.0f;
    }
    _currentGround.SetGround(rebuilt.point, rebuilt.normal, rebuilt.distance, true);

    const Vector3 p = _currentGround.point;
    const Vector3 n = _currentGround.normal;
    // A contact straight below the position, as on flat ground, gives no sideways direction for
    // the extra rays. The near, far and flush records stay invalid, which IsGrounded takes as firm
    // ground.
    if (Vector3::Distance(ProjectPointOnPlane(up, position, p), position) < _tinyTolerance) {
        return;
    }
    // Level vector from the contact towards the character's axis, at most 0.01 long; the factor 8
    // below makes it a step of at most 0.08.
    const Vector3 toCenter = ProjectVectorOnPlane(up, (position - p).Normalized() * _tinyTolerance);
    // The opposite direction, tilted 80 degrees towards up. If toCenter is 0.01 long, the far ray
    // starts about 0.014 outside the contact and 0.079 above it.
    const Vector3 away =
        engine::Quaternion::AngleAxis(-80.0f, Vector3::Cross(toCenter, up)) * -toCenter;

    RaycastHit nearHit;
    Physics::Raycast(p + toCenter * 8.0f + up * _tinyTolerance, -up, nearHit, castDistance,
                     LayersManager::walk);
    _nearGround.SetGround(nearHit.point, nearHit.normal, nearHit.distance, true);
    RaycastHit farHit;
    Physics::Raycast(p + away * 8.0f, -up, farHit, castDistance, LayersManager::walk);
    _farGround.SetGround(farHit.point, farHit.normal, farHit.distance, true);

    // On ground too steep to stand on, a ray down the slope looks for the surface at its foot. It
    // starts slightly off the slope so that it does not begin on the face itself.
    if (Vector3::Angle(n, up) > slopeLimit) {
        const Vector3 r = Vector3::Cross(up, n);
        const Vector3 downhill = Vector3::Cross(r, n);
        const Vector3 o = p + n * _tinyTolerance;
        RaycastHit flushHit;
        if (Physics::Raycast(o, downhill, flushHit, castDistance, LayersManager::walk)) {
            const RaycastHit flush = SimulateSphereCast(flushHit, 0.0f, o, radius);
            _flushGround.SetGround(flush.point, flush.normal, flush.distance, true);
        }
    }
}

// Takes back movement up a too steep slope, measured from initialPosition, which must hold the
// place before this frame's move. Moves that run downhill or level along the slope are left alone.
bool CustomController::SlopeLimit() {
    const Vector3 up = Up();
    const Vector3 n = _currentGround.normal;
    if (Vector3::Angle(n, up) <= slopeLimit) {
        return false;
    }
    engine::Transform& transform = GetTransform();
    const Vector3 position = transform.GetPosition();
    const Vector3 move = ProjectVectorOnPlane(n, position - initialPosition);
    const Vector3 r = Vector3::Cross(up, n);
    const Vector3 downhill = Vector3::Cross(r, n);
    if (Vector3::Angle(move, downhill) <= 90.0f) {
        return false;
    }
    // r keeps its length (the sine of the slope angle): the climb is undone by that share.
    const Vector3 q = ProjectPointOnLine(initialPosition, r, position);
    // The uphill part is removed, while the sideways part keeps the squared sine of the slope
    // angle: at 70 degrees, 1 unit sideways becomes about 0.88.
    transform.SetPosition(position + ProjectVectorOnPlane(n, q - position));
    return true;
}

void CustomController::ClampToGround() {
    if (_currentGround.isValid) {
        engine::Transform& transform = GetTransform();
        transform.SetPosition(transform.GetPosition() - Up() * _currentGround.distance);
    }
}

// Tells whether the contact is close enough to the axis to carry the character. The allowed
// distance grows with the slope from 50% of the radius on level ground to 95% at 60 degrees and
// beyond. At 30 degrees with a radius of 0.5 it is 0.725 * 0.5 = 0.3625.
bool CustomController::OnSteadyGround(const Vector3& normal, const Vector3& point) const {
    const Vector3 up = Up();
    const Vector3 position = GetTransform().GetPosition();
    const float angle = Vector3::Angle(normal, up);
    const float share = engine::Mathf::Clamp(angle / _groundingUpperBoundAngle, 0.0f, 1.0f);
    const float limit =
        (_groundingMinPercentFromcenter +
         (_groundingMaxPercentFromCenter - _groundingMinPercentFromcenter) * share) *
        radius;
    return Vector3::Distance(ProjectPointOnPlane(up, position, point), position) <= limit;
}

bool CustomController::IsGrounded(float distance) {
    if (!_currentGround.isValid || _currentGround.distance > distance) {
        return false;
    }
    if (!_farGround.isValid) {
        return true;
    }
    const Vector3 up = Up();
    // Steep ground just outside the contact counts only if the slope's foot is walkable and close
    // enough.
    if (Vector3::Angle(_farGround.normal, up) > slopeLimit) {
        return _flushGround.isValid && Vector3::Angle(_flushGround.normal, up) < slopeLimit &&
               _flushGround.distance < distance;
    }
    if (OnSteadyGround(_farGround.normal, _currentGround.point)) {
        return true;
    }
    // The contact is too far out, as on a ledge, so the ground slightly nearer the axis decides.
    // Its distance counts from just above the contact, not from the feet sphere.
    return _nearGround.isValid && _nearGround.distance <= distance;
}

void CustomController::OnDrawGizmos() {
    if (!debugSpheres) {
        return;
    }
    engine::Gizmos::SetColor(engine::Color(0.0f, 0.0f, 1.0f, 1.0f));
    for (const CollisionSphere& s : collisionSpheres) {
        engine::Gizmos::DrawWireSphere(SpherePosition(s), radius);
    }
}
