// The character's kinematic capsule: once per frame, when its driver asks, it pushes the
// character out of overlapping colliders, probes the ground below, keeps it off slopes steeper
// than the limit and snaps it onto the ground while clamping is on. It moves nothing by itself:
// the driver (TesselPlayerMachine) moves the transform, then calls CollideWithWorld.
#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/ObjectPtr.h"
#include "platform/engine/math/Vector3.h"
#include "platform/engine/serial/Archive.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RaycastHit.h"

#include <vector>

class CustomController : public engine::Behaviour {
public:
    struct CollisionSphere {
        float offset = 0.0f; // centre's distance from the transform position along up
        bool isFeet = false; // the lowest sphere, used by the ground probe
        bool isHead = false; // the highest sphere
        void Serialize(engine::Archive& ar) {
            ar.Field("offset", offset);
            ar.Field("isFeet", isFeet);
            ar.Field("isHead", isHead);
        }
    };

    struct GroundHit {
        engine::Vector3 point;
        engine::Vector3 normal;
        float distance = 0.0f;
        bool isValid = false;
        void SetGround(const engine::Vector3& point_, const engine::Vector3& normal_,
                       float distance_, bool isValid_) {
            point = point_;
            normal = normal_;
            distance = distance_;
            isValid = isValid_;
        }
        void Serialize(engine::Archive& ar) {
            ar.Field("point", point);
            ar.Field("normal", normal);
            ar.Field("distance", distance);
            ar.Field("isValid", isValid);
        }
    };

    static constexpr const char* _temporaryLayer = "TempCast";
    static constexpr float _tinyTolerance = 0.01f;
    static constexpr float _groundingUpperBoundAngle = 60.0f;
    static constexpr float _groundingMaxPercentFromCenter = 0.95f;
    static constexpr float _groundingMinPercentFromcenter = 0.5f;
    // Kept with the others; nothing reads it.
    static constexpr float _tolerance = 0.05f;
    // The mask both shared masks start from: layers 20 and 21.
    static constexpr std::uint32_t kDefaultLayers = 3145728u;

    // ---- settings and state (persisted by these names) ----
    bool debugSpheres = true;                               // draw the spheres as gizmos
    engine::ObjectPtr<physics::CapsuleCollider> myCollider; // the capsule; found at creation
    int numberOfSpheres = 2;                                // collision spheres along the capsule
    int recursivePushBack = 2;                              // push-back passes per frame at most
    CollisionSphere feet;                                   // copy of the feet sphere
    std::vector<CollisionSphere> collisionSpheres;          // feet first
    int _temporaryLayerIndex = 0;    // layer "TempCast", looked up at creation
    float radius = 0.0f;             // sphere radius, world units
    float castDistance = 15.0f;      // length of every ground cast and ray
    float slopeLimit = 60.0f;        // steepest walkable slope, degrees from up
    engine::Vector3 initialPosition; // position before this frame's move
    GroundHit _currentGround, _farGround, _nearGround, _flushGround;
    bool _isClamping = true;    // snap to the ground each frame
    bool slopeLimiting = false; // apply the slope limit
    std::vector<engine::ObjectPtr<physics::Collider>> overlappingColliders; // last overlap
    CollisionSphere sphere; // scratch while building the spheres

    void Serialize(engine::Archive& ar);

    // The per-frame collision step, after the driver moved the transform.
    void CollideWithWorld();
    // Whether the character stands on ground within `distance` (by the last probe).
    bool IsGrounded(float distance);
    void EnableClamping() { _isClamping = true; }
    void DisableClamping() { _isClamping = false; }
    void EnableSlopeLimit() { slopeLimiting = true; }
    void DisableSlopeLimit() { slopeLimiting = false; }

protected:
    void Awake() override;
    void OnDrawGizmos() override;

private:
    void SetCollisionParameters();
    bool PushBack();
    void ProbeGround();
    bool SlopeLimit();
    void ClampToGround();
    void ResetGround();
    engine::Vector3 SpherePosition(const CollisionSphere& s) const;
    physics::RaycastHit SimulateSphereCast(physics::RaycastHit hit, float smallerRadius,
                                           const engine::Vector3& origin, float fullRadius) const;
    bool OnSteadyGround(const engine::Vector3& normal, const engine::Vector3& point) const;
    // The push-back ray against the collider alone, by its temporary layer when there is one.
    bool RayAgainst(physics::Collider& collider, const engine::Vector3& origin,
                    const engine::Vector3& direction, float length);
    engine::Vector3 Up() const { return GetTransform().Up(); }
};
