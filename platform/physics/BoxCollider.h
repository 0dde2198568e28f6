// A box collider: an axis-aligned box in the object's own space, turned and scaled with it.
#pragma once

#include "platform/engine/serial/Archive.h"
#include "platform/physics/Collider.h"

namespace physics {

class BoxCollider final : public Collider {
public:
    // Centre of the box in the object's space; zero by default.
    const engine::Vector3& GetCenter() const noexcept { return m_center; }
    void SetCenter(const engine::Vector3& center) noexcept;
    // Full size along each local axis, before the object's scale; 1 x 1 x 1 by default.
    const engine::Vector3& GetSize() const noexcept { return m_size; }
    void SetSize(const engine::Vector3& size) noexcept;

    void Serialize(engine::Archive& ar);

private:
    detail::ShapeGeometry ComputeGeometry() const override;

    engine::Vector3 m_center = engine::Vector3::zero;
    engine::Vector3 m_size = engine::Vector3::one;
};

} // namespace physics
