// The collision world behind the queries: one Bullet collision object per enabled collider in a
// dynamic AABB tree, kept in step with the colliders' transforms through change notices (only
// the colliders that moved are re-read, at the next query). Bullet finds the candidates; the
// exact geometry (ShapeGeometry, the triangle tree of a mesh) answers for each. Physics-internal.
#pragma once

#include "platform/engine/math/Vector3.h"
#include "platform/physics/detail/ShapeGeometry.h"

#include <memory>
#include <type_traits>
#include <vector>

class btCollisionObject;
class btCollisionShape;
class btTriangleIndexVertexArray;
class btBvhTriangleMeshShape;

namespace physics {
class Collider;
}

namespace physics::detail {

class ColliderBody {
public:
    explicit ColliderBody(Collider& owner);
    ~ColliderBody();

    Collider& Owner() const noexcept { return *m_owner; }
    const ShapeGeometry& Geometry() const noexcept { return m_geometry; }
    bool IsMesh() const noexcept { return m_geometry.kind == ShapeGeometry::Kind::Mesh; }
    // A mesh collider without a usable mesh: it meets nothing.
    bool IsEmpty() const noexcept;

    // Re-reads the shape and the transform; rebuilds the Bullet shape only when its size changed
    // or a rebuild was asked for (a setting changed).
    void Refresh();
    void RequestRebuild() noexcept { m_built = false; }
    // The mesh's triangles (world space) whose bounds reach within `reach` of the box between
    // min and max (world space), into `out` (cleared first).
    void TrianglesNear(const engine::Vector3& min, const engine::Vector3& max,
                       std::vector<Triangle>& out) const;
    // Mesh rays: the nearest front face hit within maxDistance.
    bool MeshRay(const engine::Vector3& origin, const engine::Vector3& direction, float maxDistance,
                 float& distance, engine::Vector3& normal) const;

    btCollisionObject& Object() noexcept { return *m_object; }

    bool inWorld = false;
    bool dirty = false;
    bool reportedUnmeasurable = false;

private:
    void BuildShape();
    void BuildMesh();

    Collider* m_owner;
    ShapeGeometry m_geometry;
    bool m_built = false;
    std::unique_ptr<btCollisionObject> m_object;
    std::unique_ptr<btCollisionShape> m_shape;
    // Mesh data, at the lossy scale of the last build (Bullet refers to these arrays).
    std::vector<float> m_vertices;
    std::vector<int> m_indices;
    std::unique_ptr<btTriangleIndexVertexArray> m_meshArrays;
};

class PhysicsWorld {
public:
    static PhysicsWorld& Get();
    ~PhysicsWorld();

    void Add(ColliderBody& body);
    void Remove(ColliderBody& body) noexcept;
    void MarkDirty(ColliderBody& body) noexcept;
    // Brings every collider that changed since the last query up to date.
    void Sync();

    // Visits the bodies whose bounds the segment from..to, widened by `halfExtent` on every
    // axis, may touch; `visit(body)` returns false to stop.
    template <class F>
    void ForEachAlong(const engine::Vector3& from, const engine::Vector3& to, float halfExtent,
                      F&& visit);
    // Visits the bodies whose bounds touch the box min..max.
    template <class F>
    void ForEachInBox(const engine::Vector3& min, const engine::Vector3& max, F&& visit);

    // Reusable buffer for the triangles of one mesh query (queries do not nest).
    std::vector<Triangle>& TriangleScratch() noexcept { return m_triangles; }

private:
    PhysicsWorld();
    using Visitor = bool (*)(void* context, ColliderBody& body);
    void Along(const engine::Vector3& from, const engine::Vector3& to, float halfExtent,
               Visitor visitor, void* context);
    void InBox(const engine::Vector3& min, const engine::Vector3& max, Visitor visitor,
               void* context);

    struct Bullet;
    std::unique_ptr<Bullet> m_bullet;
    std::vector<ColliderBody*> m_dirty;
    std::vector<Triangle> m_triangles;
};

template <class F>
void PhysicsWorld::ForEachAlong(const engine::Vector3& from, const engine::Vector3& to,
                                float halfExtent, F&& visit) {
    Along(
        from, to, halfExtent,
        [](void* context, ColliderBody& body) {
            return (*static_cast<std::remove_reference_t<F>*>(context))(body);
        },
        &visit);
}

template <class F>
void PhysicsWorld::ForEachInBox(const engine::Vector3& min, const engine::Vector3& max, F&& visit) {
    InBox(
        min, max,
        [](void* context, ColliderBody& body) {
            return (*static_cast<std::remove_reference_t<F>*>(context))(body);
        },
        &visit);
}

} // namespace physics::detail
