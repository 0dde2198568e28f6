// A sphere collider; a non-uniform object scale makes it the sphere of the largest axis scale.
#pragma once

#include "platform/engine/serial/Archive.h"
#include "platform/physics/Collider.h"

namespace physics {

class SphereCollider final : public Collider {
public:
    // Centre in the object's space; zero by default.
    const engine::Vector3& GetCenter() const noexcept { return m_center; }
    void SetCenter(const engine::Vector3& center) noexcept;
    // Radius before the object's scale; 0.5 by default.
    float GetRadius() const noexcept { return m_radius; }
    void SetRadius(float radius) noexcept;

    void Serialize(engine::Archive& ar);

private:
    detail::ShapeGeometry ComputeGeometry() const override;

    engine::Vector3 m_center = engine::Vector3::zero;
    float m_radius = 0.5f;
};

} // namespace physics
