// The shapes of the collider kinds, from their settings and their object's transform.
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/SphereCollider.h"
#include "platform/physics/detail/ShapeGeometry.h"

#include <algorithm>
#include <cmath>

namespace physics {

using detail::ShapeGeometry;
using engine::Vector3;

namespace {
// Sizes and scales lose their sign component by component, so a mirrored object or a negative size
// still gives extents of zero or more.
Vector3 Abs(const Vector3& v) noexcept {
    return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)};
}
} // namespace

// ---- BoxCollider ----

void BoxCollider::SetCenter(const Vector3& center) noexcept {
    // The new value has to be in place before ShapeChanged, because the geometry is computed from
    // the fields.
    m_center = center;
    ShapeChanged();
}
void BoxCollider::SetSize(const Vector3& size) noexcept {
    m_size = size;
    ShapeChanged();
}
void BoxCollider::Serialize(engine::Archive& ar) {
    // The archive works on the fields directly, past the setters, so ShapeChanged is not called
    // from here.
    ar.Field("center", m_center);
    ar.Field("size", m_size);
}
ShapeGeometry BoxCollider::ComputeGeometry() const {
    const engine::Transform& t = GetTransform();
    ShapeGeometry g;
    g.kind = ShapeGeometry::Kind::Box;
    g.center = t.TransformPoint(m_center);
    g.rotation = t.GetRotation();
    // Each side is scaled along its own axis: a size of (2, 1, 1) under a scale of (-3, 1, 1)
    // gives half extents of (3, 0.5, 0.5).
    g.halfExtents = Vector3::Scale(Abs(m_size), Abs(t.GetLossyScale())) * 0.5f;
    return g;
}

// ---- SphereCollider ----

void SphereCollider::SetCenter(const Vector3& center) noexcept {
    m_center = center;
    ShapeChanged();
}
void SphereCollider::SetRadius(float radius) noexcept {
    m_radius = radius;
    ShapeChanged();
}
void SphereCollider::Serialize(engine::Archive& ar) {
    ar.Field("center", m_center);
    ar.Field("radius", m_radius);
}
ShapeGeometry SphereCollider::ComputeGeometry() const {
    const engine::Transform& t = GetTransform();
    const Vector3 scale = Abs(t.GetLossyScale());
    ShapeGeometry g;
    g.kind = ShapeGeometry::Kind::Sphere;
    g.center = t.TransformPoint(m_center);
    g.rotation = t.GetRotation();
    // A radius of 0.5 under a scale of (1, 3, 2) becomes 1.5.
    g.radius = std::fabs(m_radius) * std::max({scale.x, scale.y, scale.z});
    return g;
}

// ---- CapsuleCollider ----

void CapsuleCollider::SetCenter(const Vector3& center) noexcept {
    m_center = center;
    ShapeChanged();
}
void CapsuleCollider::SetRadius(float radius) noexcept {
    m_radius = radius;
    ShapeChanged();
}
void CapsuleCollider::SetHeight(float height) noexcept {
    m_height = height;
    ShapeChanged();
}
void CapsuleCollider::SetDirection(int direction) noexcept {
    // Stored as given, even when out of range; ComputeGeometry clamps it on each use.
    m_direction = direction;
    ShapeChanged();
}
void CapsuleCollider::Serialize(engine::Archive& ar) {
    ar.Field("center", m_center);
    ar.Field("radius", m_radius);
    ar.Field("height", m_height);
    ar.Field("direction", m_direction);
}
ShapeGeometry CapsuleCollider::ComputeGeometry() const {
    const engine::Transform& t = GetTransform();
    const Vector3 scale = Abs(t.GetLossyScale());
    // Used as an index into scale below, so it must be 0, 1 or 2: a stored 7 counts as 2 and a
    // stored -1 as 0.
    const int axis = std::clamp(m_direction, 0, 2);
    const float along = scale[axis];
    // The two axes across the capsule, found by wrapping round: for axis 2 they are 0 and 1.
    const float across = std::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
    ShapeGeometry g;
    g.kind = ShapeGeometry::Kind::Capsule;
    g.center = t.TransformPoint(m_center);
    g.rotation = t.GetRotation();
    g.axis = axis;
    g.radius = std::fabs(m_radius) * across;
    // The height includes both caps, so it is held to at least two radii and halfSegment cannot go
    // negative. At scale 1 a radius of 0.5 with height 2 gives a half segment of 0.5; with height
    // 0.5 it gives 0, a plain sphere.
    const float height = std::max(std::fabs(m_height) * along, 2.0f * g.radius);
    g.halfSegment = height * 0.5f - g.radius;
    return g;
}

// ---- MeshCollider ----

void MeshCollider::SetMesh(engine::ObjectPtr<engine::Mesh> mesh) noexcept {
    m_mesh = mesh;
    // The triangles are re-read only on a size change: force one.
    ShapeChanged();
}
void MeshCollider::Serialize(engine::Archive& ar) {
    ar.Field("mesh", m_mesh);
}
ShapeGeometry MeshCollider::ComputeGeometry() const {
    const engine::Transform& t = GetTransform();
    ShapeGeometry g;
    g.kind = ShapeGeometry::Kind::Mesh;
    g.center = t.GetPosition();
    g.rotation = t.GetRotation();
    // The scale keeps its sign here, unlike in the other kinds, because ColliderBody::BuildMesh
    // multiplies the vertices by it.
    g.scale = t.GetLossyScale();
    return g;
}

} // namespace physics
