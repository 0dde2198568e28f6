/*
 * Walks capsules in circles over a static Bullet world, making collision queries for one character
 * after another. The constructor fills the world with ground boxes and capsules; Step then turns
 * and moves a character, pushes it out of the ground with PushBack, looks for the floor with Probe
 * and snaps down onto it. Objects are told apart by a layer number in Bullet's user index, which
 * the callbacks filter on and PushBack changes for the length of one ray. The characters share
 * State's solvers, probe shapes and contact list, so they cannot be stepped in parallel.
 */
#include "bench/movement/BulletBaseline.h"

#include <BulletCollision/NarrowPhaseCollision/btGjkEpaPenetrationDepthSolver.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkPairDetector.h>
#include <BulletCollision/NarrowPhaseCollision/btPointCollector.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <BulletCollision/NarrowPhaseCollision/btVoronoiSimplexSolver.h>
#include <btBulletCollisionCommon.h>
#include <cmath>
#include <vector>

namespace bench_course {

namespace {

constexpr float kRadius = 0.5f;
constexpr float kCastDistance = 15.0f;
constexpr float kSlopeLimit = 60.0f;
constexpr int kGround = 20;
// Worn by one ground object while a ray must see nothing else; PushBack takes it off again
// straight after the ray.
constexpr int kTemp = 31;

btVector3 B(const Vector3& v) {
    return {v.x, v.y, v.z};
}
Vector3 V(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
float Angle(const btVector3& a, const btVector3& b) {
    const float d = std::sqrt(a.length2() * b.length2());
    if (d < 1e-15f) {
        return 0.0f;
    }
    // Rounding can carry the quotient just past 1, where acos gives NaN, hence the clamp. The
    // result is in degrees.
    return std::acos(std::fmax(-1.0f, std::fmin(1.0f, a.dot(b) / d))) * 57.29578f;
}

// Layers live in the user index, as the engine keeps them on the object.
bool OnLayer(const btCollisionObject* object, int layer) {
    return object->getUserIndex() == layer;
}

struct LayerRay : btCollisionWorld::ClosestRayResultCallback {
    LayerRay(const btVector3& from, const btVector3& to, int layer)
        : ClosestRayResultCallback(from, to), layer(layer) {
        m_flags = btTriangleRaycastCallback::kF_FilterBackfaces;
    }
    // Replaces Bullet's group and mask test, so the layer alone decides what the ray can hit.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return OnLayer(static_cast<btCollisionObject*>(proxy->m_clientObject), layer);
    }
    int layer;
};

struct LayerSweep : btCollisionWorld::ClosestConvexResultCallback {
    LayerSweep(const btVector3& from, const btVector3& to, int layer)
        : ClosestConvexResultCallback(from, to), layer(layer) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return OnLayer(static_cast<btCollisionObject*>(proxy->m_clientObject), layer);
    }
    int layer;
};

struct Contacts : btCollisionWorld::ContactResultCallback {
    explicit Contacts(std::vector<const btCollisionObject*>& out) : out(out) {
        // Also reports objects up to this far from touching, so a contact does not have to mean an
        // overlap.
        m_closestDistanceThreshold = 1e-4f;
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return OnLayer(static_cast<btCollisionObject*>(proxy->m_clientObject), kGround);
    }
    btScalar addSingleResult(btManifoldPoint&, const btCollisionObjectWrapper*, int, int,
                             const btCollisionObjectWrapper* other, int, int) override {
        const btCollisionObject* object = other->getCollisionObject();
        // Bullet calls this once per contact point, and a box can give several; the list keeps an
        // object once, so it is pushed against once per sphere.
        for (const btCollisionObject* seen : out) {
            if (seen == object) {
                return 0;
            }
        }
        out.push_back(object);
        return 0;
    }
    std::vector<const btCollisionObject*>& out;
};

} // namespace

struct BulletBaseline::State {
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    // Keeps no overlapping pairs: the queries search the broadphase tree themselves, so moving a
    // capsule costs no pair upkeep.
    btNullPairCache pairs;
    btDbvtBroadphase broadphase{&pairs};
    btCollisionWorld world{&dispatcher, &broadphase, &configuration};
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btCollisionObject>> objects;

    struct Character {
        btCollisionObject* capsule;
        // The position is at the feet; the capsule's centre lies 1 above it.
        btVector3 position, velocity, look;
        bool grounded = false;
        float groundDistance = 0.0f;
    };
    std::vector<Character> characters;
    btSphereShape probe{kRadius};
    btCollisionObject probeObject;
    // Slightly smaller than the body, so a sweep from the lower sphere's centre starts 0.025 clear
    // of flat ground the feet rest on.
    btSphereShape castSphere{kRadius * 0.95f};
    btSphereShape point{0.0f};
    btVoronoiSimplexSolver simplex;
    btGjkEpaPenetrationDepthSolver penetration;
    std::vector<const btCollisionObject*> contacts;

    btCollisionObject* Add(std::unique_ptr<btCollisionShape> shape, const btTransform& pose,
                           int layer) {
        auto object = std::make_unique<btCollisionObject>();
        object->setCollisionShape(shape.get());
        object->setWorldTransform(pose);
        object->setUserIndex(layer);
        world.addCollisionObject(object.get());
        shapes.push_back(std::move(shape));
        objects.push_back(std::move(object));
        return objects.back().get();
    }

    // The closest point on a convex collider's surface to p, as the character library asks
    // for it: GJK (EPA inside) between the collider and a point.
    btVector3 ClosestPoint(const btCollisionObject& object, const btVector3& p) {
        // The cast holds only for convex shapes, which the ground boxes are.
        btGjkPairDetector gjk(&point, static_cast<const btConvexShape*>(object.getCollisionShape()),
                              &simplex, &penetration);
        btGjkPairDetector::ClosestPointInput input;
        input.m_transformA.setIdentity();
        input.m_transformA.setOrigin(p);
        input.m_transformB = object.getWorldTransform();
        btPointCollector result;
        gjk.getClosestPoints(input, result, nullptr);
        return result.m_hasResult ? result.m_pointInWorld : btVector3(0, 0, 0);
    }

    // Pushes the capsule's upper and lower spheres out of the ground they touch. Returns whether
    // anything was touched, even if nothing moved, which is what makes Step run a second pass.
    bool PushBack(Character& c) {
        bool contact = false;
        const btVector3 up(0, 1, 0);
        for (float offset : {1.5f, 0.5f}) {
            contacts.clear();
            probeObject.setWorldTransform(
                btTransform(btQuaternion::getIdentity(), c.position + up * offset));
            Contacts callback(contacts);
            world.contactTest(&probeObject, callback);
            for (const btCollisionObject* object : contacts) {
                contact = true;
                // Taken afresh for each object, because the push from the one before may have
                // moved the character.
                const btVector3 center = c.position + up * offset;
                const btVector3 closest = ClosestPoint(*object, center);
                const btVector3 v = closest - center;
                // A point at the world origin is how ClosestPoint says it found nothing, and a
                // center lying on the surface gives no direction to push in.
                if (closest.length2() < 1e-10f || v.length2() < 1e-10f) {
                    continue;
                }
                const float length = v.length();
                const btVector3 direction = v / length;
                auto* moved = const_cast<btCollisionObject*>(object);
                moved->setUserIndex(kTemp);
                // Tells which side of the surface the center is on: from outside the ray meets the
                // object within the extra 0.01, from inside it reports no hit.
                LayerRay ray(center, center + direction * (length + 0.01f), kTemp);
                world.rayTest(ray.m_rayFromWorld, ray.m_rayToWorld, ray);
                moved->setUserIndex(kGround);
                if (ray.hasHit()) {
                    // Outside: back off by the overlap. A surface 0.4 away moves the character
                    // 0.1.
                    if (length < kRadius) {
                        c.position -= direction * (kRadius - length);
                    }
                } else {
                    // Inside: go out through the nearest surface and a radius further. A center
                    // 0.1 deep moves 0.6.
                    c.position += direction * (length + kRadius);
                }
            }
        }
        return contact;
    }

    void Probe(Character& c) {
        const btVector3 up(0, 1, 0);
        c.grounded = false;
        const btVector3 origin = c.position + up * kRadius;
        const btVector3 end = origin - up * kCastDistance;
        LayerSweep sweep(origin, end, kGround);
        world.convexSweepTest(&castSphere, btTransform(btQuaternion::getIdentity(), origin),
                              btTransform(btQuaternion::getIdentity(), end), sweep);
        if (!sweep.hasHit()) {
            return;
        }
        const btVector3 n = sweep.m_hitNormalWorld.normalized();
        const float cosine = std::fmax(std::cos(Angle(n, up) * 0.017453292f), 1e-6f);
        // Steps back from the hit point to the small sphere's center, then raises it to where the
        // full-size sphere would rest on the same plane. A sphere touching a slope has its center
        // radius / cosine above it, so a 30 degree slope adds 0.025 / 0.866, about 0.029.
        const btVector3 center = sweep.m_hitPointWorld + n * (kRadius * 0.95f) -
                                 up * (kRadius * 0.95f / cosine) + up * (kRadius / cosine);
        float distance = origin.distance(center);
        // Ground at or above the feet counts as distance 0, so the snap in Step can only lower a
        // character.
        if (distance < 1e-4f || (center - origin).dot(up) > 0.0f) {
            distance = 0.0f;
        }
        c.grounded = true;
        c.groundDistance = distance;
        const btVector3 p = center - n * kRadius;
        btVector3 flat = p - c.position;
        flat -= up * flat.dot(up);
        // On level ground the contact is right below the feet. Returning here also keeps the cross
        // product below from being normalized at zero length; a 30 degree ramp puts the contact
        // 0.25 to the side.
        if (flat.length() < 0.01f) {
            return;
        }
        btVector3 toCenter = (c.position - p).normalized() * 0.01f;
        toCenter -= up * toCenter.dot(up);
        const btVector3 away =
            (-toCenter).rotate(toCenter.cross(up).normalized(), -80.0f * 0.017453292f);
        // One ray starts just inside the contact point, the other just beyond it and higher. Their
        // results are not read; only the work of casting counts here.
        for (const btVector3& from : {p + toCenter * 8.0f + up * 0.01f, p + away * 8.0f}) {
            LayerRay ray(from, from - up * kCastDistance, kGround);
            world.rayTest(ray.m_rayFromWorld, ray.m_rayToWorld, ray);
        }
        if (Angle(n, up) > kSlopeLimit) {
            // Crossing with the normal twice gives the direction straight down the slope, which
            // this ray follows just above the surface.
            const btVector3 downhill = up.cross(n).cross(n);
            const btVector3 o = p + n * 0.01f;
            LayerRay ray(o, o + downhill.normalized() * kCastDistance, kGround);
            world.rayTest(ray.m_rayFromWorld, ray.m_rayToWorld, ray);
        }
    }
};

// The course must hold at least as many starts as there are characters; the index is not checked.
BulletBaseline::BulletBaseline(const Course& course, int characters)
    : m_state(std::make_unique<State>()) {
    State& s = *m_state;
    for (const Box& box : course.boxes) {
        auto shape = std::make_unique<btBoxShape>(B(box.size * 0.5f));
        // Bullet boxes carry a collision margin by default; with none, GJK measures to the flat
        // faces and sharp edges themselves.
        shape->setMargin(0.0f);
        const Quaternion& q = box.rotation;
        s.Add(std::move(shape), btTransform(btQuaternion(q.x, q.y, q.z, q.w), B(box.center)),
              kGround);
    }
    for (int i = 0; i < characters; ++i) {
        const btVector3 start = B(course.starts[static_cast<std::size_t>(i)]);
        // Layer 0 matches none of the query filters, so characters pass through one another and
        // never find their own capsule.
        btCollisionObject* capsule =
            s.Add(std::make_unique<btCapsuleShape>(kRadius, 1.0f),
                  btTransform(btQuaternion::getIdentity(), start + btVector3(0, 1, 0)), 0);
        s.characters.push_back({capsule, start, btVector3(0, 0, 0), btVector3(0, 0, 1)});
    }
    s.probeObject.setCollisionShape(&s.probe);
    s.contacts.reserve(16);
}

// Defined here because the unique_ptr can only delete State where the type is complete.
BulletBaseline::~BulletBaseline() = default;

void BulletBaseline::Step(float dt) {
    State& s = *m_state;
    const btVector3 up(0, 1, 0);
    for (State::Character& c : s.characters) {
        c.look = c.look.rotate(up, kTurnPerFrame * 0.017453292f);
        const btVector3 target = c.look * 4.0f;
        btVector3 delta = target - c.velocity;
        const float step = 30.0f * dt;
        // Speed changes by at most 30 per second: at 60 frames per second that is 0.5 a frame, so
        // about 8 frames from rest to 4. The comparison also avoids normalizing a zero delta.
        c.velocity = delta.length() <= step ? target : c.velocity + delta.normalized() * step;
        c.position += c.velocity * dt;
        c.capsule->getWorldTransform().setOrigin(c.position + up);
        s.world.updateSingleAabb(c.capsule);
        // The work happens in the condition: a second pass runs only if the first touched
        // something.
        for (int pass = 0; pass < 2 && s.PushBack(c); ++pass) {
        }
        s.Probe(c);
        // There is no gravity: a character with no ground within reach keeps its height.
        if (c.grounded) {
            c.position -= up * c.groundDistance;
        }
        c.capsule->getWorldTransform().setOrigin(c.position + up);
        s.world.updateSingleAabb(c.capsule);
    }
}

Vector3 BulletBaseline::Position(int character) const {
    return V(m_state->characters[static_cast<std::size_t>(character)].position);
}

} // namespace bench_course
