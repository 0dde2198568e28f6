/*
 * Keeps a Bullet collision object for each collider and uses Bullet for two searches: which bodies
 * lie near a path or box, and which triangles of a mesh lie near a box or are hit by a ray.
 * ColliderBody turns its owner's ShapeGeometry into a Bullet shape and a pose; PhysicsWorld holds
 * the bodies in the tree. Changes are only queued by MarkDirty and take effect in Sync, which must
 * run before a search. Bullet holds plain pointers to the objects, so a body must be removed
 * before it is destroyed.
 */
#include "platform/physics/detail/PhysicsWorld.h"

#include "platform/engine/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/MeshCollider.h"

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <algorithm>
#include <btBulletCollisionCommon.h>
#include <cmath>

namespace physics::detail {

using engine::Vector3;

namespace {

btVector3 ToBullet(const Vector3& v) noexcept {
    return {v.x, v.y, v.z};
}
Vector3 FromBullet(const btVector3& v) noexcept {
    return {v.x(), v.y(), v.z()};
}
// Holds rotation and position only. Scale is built into the shapes, which keeps the pose rigid and
// distances equal in both spaces.
btTransform PoseOf(const ShapeGeometry& g) noexcept {
    return btTransform(btQuaternion(g.rotation.x, g.rotation.y, g.rotation.z, g.rotation.w),
                       ToBullet(g.center));
}

// Shape sizes are compared apart from the pose: moving a collider keeps its Bullet shape.
bool SameSize(const ShapeGeometry& a, const ShapeGeometry& b) noexcept {
    // The comparison is exact: a tiny drift in scale costs a rebuild but never leaves an outdated
    // shape.
    return a.kind == b.kind && a.halfExtents == b.halfExtents && a.radius == b.radius &&
           a.halfSegment == b.halfSegment && a.axis == b.axis && a.scale == b.scale;
}

// Gathers the triangles Bullet finds, turned into world space. It keeps references, so the pose
// and the output list must outlive it.
class TriangleCollector final : public btTriangleCallback {
public:
    TriangleCollector(const btTransform& pose, std::vector<Triangle>& out)
        : m_pose(pose), m_out(out) {}
    void processTriangle(btVector3* corners, int, int) override {
        m_out.push_back({FromBullet(m_pose(corners[0])), FromBullet(m_pose(corners[1])),
                         FromBullet(m_pose(corners[2]))});
    }

private:
    const btTransform& m_pose;
    std::vector<Triangle>& m_out;
};

// Keeps the nearest triangle hit by a ray; the flag given to the base class makes Bullet pass over
// triangles seen from behind.
class NearestFrontFace final : public btTriangleRaycastCallback {
public:
    NearestFrontFace(const btVector3& from, const btVector3& to)
        : btTriangleRaycastCallback(from, to, kF_FilterBackfaces) {}
    btScalar reportHit(const btVector3& normal, btScalar fraction, int, int) override {
        if (fraction < m_hitFraction) {
            m_hitFraction = fraction;
            m_normal = normal;
            hit = true;
        }
        // Bullet takes the returned fraction as its new limit, so triangles farther along the ray
        // are no longer reported.
        return fraction;
    }
    btVector3 m_normal;
    bool hit = false;
};

} // namespace

// ---- ColliderBody ----

ColliderBody::ColliderBody(Collider& owner)
    : m_owner(&owner), m_object(std::make_unique<btCollisionObject>()) {
    // The way back from a Bullet object to its body, used by the search callbacks. It ties the
    // body to its address, so a body must not be moved.
    m_object->setUserPointer(this);
}

ColliderBody::~ColliderBody() = default;

// Only a mesh can be empty: one that is not built yet, has no mesh, or has no valid triangle.
bool ColliderBody::IsEmpty() const noexcept {
    return IsMesh() && m_indices.empty();
}

// Brings the Bullet object in line with the owner. The pose is set each time, while the shape is
// rebuilt only when its size changed or a rebuild is due. The bounds in the tree are not touched;
// Add and Sync see to them.
void ColliderBody::Refresh() {
    const ShapeGeometry fresh = m_owner->ComputeGeometry();
    const bool rebuild = !m_built || !SameSize(fresh, m_geometry);
    // Stored before the build, because BuildShape reads m_geometry.
    m_geometry = fresh;
    if (rebuild) {
        BuildShape();
    }
    m_object->setWorldTransform(PoseOf(m_geometry));
}

void ColliderBody::BuildShape() {
    m_built = true;
    std::unique_ptr<btCollisionShape> shape;
    switch (m_geometry.kind) {
    case ShapeGeometry::Kind::Box: {
        auto box = std::make_unique<btBoxShape>(ToBullet(m_geometry.halfExtents));
        // Bullet gives a box a collision margin by default; zero keeps it to its half extents.
        box->setMargin(0.0f);
        shape = std::move(box);
        break;
    }
    case ShapeGeometry::Kind::Sphere:
        shape = std::make_unique<btSphereShape>(m_geometry.radius);
        break;
    case ShapeGeometry::Kind::Capsule: {
        // Bullet measures a capsule's height between the cap centres, without the caps: a half
        // segment of 0.5 gives 1, and with a radius of 0.5 the capsule is 2 long in all.
        const float height = m_geometry.halfSegment * 2.0f;
        if (m_geometry.axis == 0) {
            shape = std::make_unique<btCapsuleShapeX>(m_geometry.radius, height);
        } else if (m_geometry.axis == 2) {
            shape = std::make_unique<btCapsuleShapeZ>(m_geometry.radius, height);
        } else {
            // Bullet has a class for each axis, and the plain one runs along Y, which is axis 1.
            shape = std::make_unique<btCapsuleShape>(m_geometry.radius, height);
        }
        break;
    }
    case ShapeGeometry::Kind::Mesh:
        BuildMesh();
        // BuildMesh attaches its own shape, so the shared ending below must not run with the null
        // one.
        return;
    }
    // The object gets the new shape before the assignment below frees the old one, so it never
    // points at a destroyed shape.
    m_object->setCollisionShape(shape.get());
    m_shape = std::move(shape);
}

void ColliderBody::BuildMesh() {
    m_vertices.clear();
    m_indices.clear();
    const engine::Mesh* mesh = nullptr;
    if (auto* meshCollider = dynamic_cast<const MeshCollider*>(m_owner)) {
        mesh = meshCollider->GetMesh().Get();
    }
    if (mesh != nullptr) {
        const Vector3& scale = m_geometry.scale;
        for (const Vector3& v : mesh->vertices) {
            // Three floats per vertex with the scale multiplied in: (1, 2, 0) under a scale of (2,
            // 1, 1) is stored as (2, 2, 0). A change of scale therefore needs a rebuild, a move
            // does not.
            m_vertices.insert(m_vertices.end(), {v.x * scale.x, v.y * scale.y, v.z * scale.z});
        }
        for (int t = 0; t < mesh->TriangleCount(); ++t) {
            // Invalid triangles are left out, but no vertex is, so the indices that remain still
            // point at the right vertices.
            if (mesh->IsValidTriangle(t)) {
                // Three indices per triangle: triangle 2 takes entries 6 to 8.
                const auto first = mesh->triangles.begin() + t * 3;
                m_indices.insert(m_indices.end(), first, first + 3);
            }
        }
    }
    std::unique_ptr<btCollisionShape> shape;
    if (m_indices.empty()) {
        // Nothing to meet: a point-sized stand-in keeps the object in the tree harmlessly.
        m_meshArrays.reset();
        shape = std::make_unique<btSphereShape>(0.0f);
    } else {
        // Bullet keeps these pointers and copies nothing. Both vectors must stay unchanged while
        // the shape is in use, which is why they are members and are refilled only in this method.
        m_meshArrays = std::make_unique<btTriangleIndexVertexArray>(
            static_cast<int>(m_indices.size() / 3), m_indices.data(),
            static_cast<int>(3 * sizeof(int)), static_cast<int>(m_vertices.size() / 3),
            m_vertices.data(), static_cast<int>(3 * sizeof(float)));
        shape = std::make_unique<btBvhTriangleMeshShape>(m_meshArrays.get(), true);
    }
    m_object->setCollisionShape(shape.get());
    m_shape = std::move(shape);
}

void ColliderBody::TrianglesNear(const Vector3& min, const Vector3& max,
                                 std::vector<Triangle>& out) const {
    // Cleared before the early return, so the shared buffer never shows a caller the triangles of
    // an earlier query.
    out.clear();
    if (!IsMesh() || m_indices.empty()) {
        return;
    }
    // The triangle tree is in the collider's own (unscaled-pose) space: query it with the
    // bounds of the world box taken into that space.
    const btTransform pose = PoseOf(m_geometry);
    const btTransform inverse = pose.inverse();
    // Starts inside out, the minimum huge and the maximum hugely negative, so the first corner
    // sets both.
    btVector3 localMin(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT);
    btVector3 localMax = -localMin;
    for (int corner = 0; corner < 8; ++corner) {
        // Each bit of the counter picks one side: corner 5, binary 101, is max.x, min.y, max.z.
        const btVector3 world((corner & 1) ? max.x : min.x, (corner & 2) ? max.y : min.y,
                              (corner & 4) ? max.z : min.z);
        const btVector3 local = inverse(world);
        localMin.setMin(local);
        localMax.setMax(local);
    }
    // For a rotated collider the local bounds are larger than the world box, so triangles outside
    // that box can be returned too. Callers have to measure what they get.
    TriangleCollector collector(pose, out);
    // The cast holds because BuildMesh makes a triangle mesh shape whenever there are indices, and
    // the empty case has already returned.
    static_cast<const btBvhTriangleMeshShape&>(*m_shape).processAllTriangles(&collector, localMin,
                                                                             localMax);
}

bool ColliderBody::MeshRay(const Vector3& origin, const Vector3& direction, float maxDistance,
                           float& distance, Vector3& normal) const {
    if (!IsMesh() || m_indices.empty()) {
        return false;
    }
    const btTransform pose = PoseOf(m_geometry);
    const btTransform inverse = pose.inverse();
    // The ray is taken to the triangles rather than the triangles to the ray; a rigid pose leaves
    // the hit fraction the same.
    const btVector3 from = inverse(ToBullet(origin));
    const btVector3 to = inverse(ToBullet(origin + direction * maxDistance));
    NearestFrontFace callback(from, to);
    static_cast<btBvhTriangleMeshShape&>(*m_shape).performRaycast(&callback, from, to);
    if (!callback.hit) {
        return false;
    }
    // The fraction runs over the whole ray: 0.25 of a maxDistance of 20 is 5. This is a world
    // distance only if direction has length 1.
    distance = callback.m_hitFraction * maxDistance;
    // A normal is turned but not moved, so only the rotation part of the pose applies.
    normal = FromBullet(pose.getBasis() * callback.m_normal).Normalized();
    return true;
}

// ---- PhysicsWorld ----

struct PhysicsWorld::Bullet {
    // The order of these members matters: each later one takes the address of earlier ones, and
    // destruction in reverse order takes the world down first.
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    // Pairs are never asked for: a null pair cache keeps moving objects from building them.
    btNullPairCache pairs;
    btDbvtBroadphase broadphase{&pairs};
    btCollisionWorld world{&dispatcher, &broadphase, &configuration};
};

PhysicsWorld& PhysicsWorld::Get() {
    static PhysicsWorld world;
    return world;
}

PhysicsWorld::PhysicsWorld() : m_bullet(std::make_unique<Bullet>()) {
    m_dirty.reserve(256);
    m_triangles.reserve(256);
}

// Defined here because destroying m_bullet needs the complete Bullet type.
PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::Add(ColliderBody& body) {
    if (body.inWorld) {
        return;
    }
    if (body.IsMesh()) {
        // The mesh may have changed while the collider was out of the world, and the size
        // comparison in Refresh sees only its scale.
        body.RequestRebuild();
    }
    // Shape and pose must be set first, since Bullet computes the bounds from them when the object
    // is added.
    body.Refresh();
    m_bullet->world.addCollisionObject(&body.Object());
    body.inWorld = true;
}

void PhysicsWorld::Remove(ColliderBody& body) noexcept {
    if (body.dirty) {
        // The list holds plain pointers, so a body left in it could be used by Sync after its
        // destruction. The flag spares the search for bodies that are not queued.
        m_dirty.erase(std::remove(m_dirty.begin(), m_dirty.end(), &body), m_dirty.end());
        body.dirty = false;
    }
    if (body.inWorld) {
        m_bullet->world.removeCollisionObject(&body.Object());
        body.inWorld = false;
    }
}

void PhysicsWorld::MarkDirty(ColliderBody& body) noexcept {
    // The flag keeps a body in the list at most once. Bodies outside the world are not queued,
    // because Add refreshes them anyway.
    if (body.dirty || !body.inWorld) {
        return;
    }
    body.dirty = true;
    m_dirty.push_back(&body);
}

void PhysicsWorld::Sync() {
    // Nothing called in this loop may mark a body dirty: growing the list would invalidate the
    // walk over it.
    for (ColliderBody* body : m_dirty) {
        body->dirty = false;
        body->Refresh();
        // Follows Refresh because the bounds are computed from the new shape and pose.
        m_bullet->world.updateSingleAabb(&body->Object());
    }
    m_dirty.clear();
}

namespace {

// Passes each body whose bounds the ray crosses to a visitor. Bullet expects the callback to bring
// the inverse direction, its signs and the ray length, so the constructor prepares them.
class AlongCallback final : public btBroadphaseRayCallback {
public:
    using Visitor = bool (*)(void*, ColliderBody&);
    AlongCallback(const btVector3& from, const btVector3& to, Visitor visitor, void* context)
        : m_visitor(visitor), m_context(context) {
        btVector3 direction = to - from;
        const btScalar length = direction.length();
        // A ray of no length keeps a zero direction instead of dividing by zero.
        direction = length > 0.0f ? direction / length : btVector3(0, 0, 0);
        for (int i = 0; i < 3; ++i) {
            // A ray parallel to an axis has no inverse there; a huge number stands in for
            // infinity.
            m_rayDirectionInverse[i] =
                direction[i] == 0.0f ? btScalar(BT_LARGE_FLOAT) : 1.0f / direction[i];
            m_signs[i] = m_rayDirectionInverse[i] < 0.0f;
        }
        // A unit direction times the whole path gives its length: 5 for a path from the origin to
        // (0, 0, 5).
        m_lambda_max = direction.dot(to - from);
    }
    bool process(const btBroadphaseProxy* proxy) override {
        // Bullet's tree walk goes on whatever process returns, so this flag is what keeps the
        // visitor from being called after it asked to stop.
        if (m_stopped) {
            return false;
        }
        auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
        auto* body = static_cast<ColliderBody*>(object->getUserPointer());
        if (!m_visitor(m_context, *body)) {
            m_stopped = true;
            return false;
        }
        return true;
    }

private:
    Visitor m_visitor;
    void* m_context;
    bool m_stopped = false;
};

// The same relay for a box search, with the same stop flag; a box needs no ray values.
class InBoxCallback final : public btBroadphaseAabbCallback {
public:
    using Visitor = bool (*)(void*, ColliderBody&);
    InBoxCallback(Visitor visitor, void* context) : m_visitor(visitor), m_context(context) {}
    bool process(const btBroadphaseProxy* proxy) override {
        if (m_stopped) {
            return false;
        }
        auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
        auto* body = static_cast<ColliderBody*>(object->getUserPointer());
        if (!m_visitor(m_context, *body)) {
            m_stopped = true;
            return false;
        }
        return true;
    }

private:
    Visitor m_visitor;
    void* m_context;
    bool m_stopped = false;
};

} // namespace

void PhysicsWorld::Along(const Vector3& from, const Vector3& to, float halfExtent, Visitor visitor,
                         void* context) {
    AlongCallback callback(ToBullet(from), ToBullet(to), visitor, context);
    // Growing every bounding box by the half extent lets a thin ray stand for a moving sphere:
    // with 0.5, a box 0.4 beside the path is still found.
    const btVector3 extent(halfExtent, halfExtent, halfExtent);
    m_bullet->broadphase.rayTest(ToBullet(from), ToBullet(to), callback, -extent, extent);
}

// Visits bodies whose bounds touch the box, which may be looser than their shapes. The visitor
// must not add or remove bodies, as the tree is being walked.
void PhysicsWorld::InBox(const Vector3& min, const Vector3& max, Visitor visitor, void* context) {
    InBoxCallback callback(visitor, context);
    m_bullet->broadphase.aabbTest(ToBullet(min), ToBullet(max), callback);
}

} // namespace physics::detail
