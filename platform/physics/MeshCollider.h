// A collider made of a mesh's triangles, taken at the object's pose and scale. It is a surface,
// not a solid: rays meet only the front of its triangles, and nothing is inside it. Without a
// mesh it meets nothing and cannot be measured (reported once).
#pragma once

#include "platform/engine/ObjectPtr.h"
#include "platform/engine/assets/Mesh.h"
#include "platform/engine/serial/Archive.h"
#include "platform/physics/Collider.h"

namespace physics {

class MeshCollider final : public Collider {
public:
    // The mesh collided with; none by default. The triangles are read when it is set and when
    // the collider is enabled.
    engine::ObjectPtr<engine::Mesh> GetMesh() const noexcept { return m_mesh; }
    void SetMesh(engine::ObjectPtr<engine::Mesh> mesh) noexcept;

    void Serialize(engine::Archive& ar);

private:
    detail::ShapeGeometry ComputeGeometry() const override;

    engine::ObjectPtr<engine::Mesh> m_mesh;
};

} // namespace physics
