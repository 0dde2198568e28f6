// A capsule collider: a cylinder with half-sphere caps along one local axis. Its radius scales
// with the larger scale across that axis, its height with the scale along it; the height never
// goes below the diameter.
#pragma once

#include "platform/engine/serial/Archive.h"
#include "platform/physics/Collider.h"

namespace physics {

class CapsuleCollider final : public Collider {
public:
    // Centre in the object's space; zero by default.
    const engine::Vector3& GetCenter() const noexcept { return m_center; }
    void SetCenter(const engine::Vector3& center) noexcept;
    // Cap radius before the object's scale; 0.5 by default.
    float GetRadius() const noexcept { return m_radius; }
    void SetRadius(float radius) noexcept;
    // Full height, caps included, before the object's scale; 2 by default.
    float GetHeight() const noexcept { return m_height; }
    void SetHeight(float height) noexcept;
    // Local axis of the height: 0 x, 1 y (default), 2 z.
    int GetDirection() const noexcept { return m_direction; }
    void SetDirection(int direction) noexcept;

    void Serialize(engine::Archive& ar);

private:
    detail::ShapeGeometry ComputeGeometry() const override;

    engine::Vector3 m_center = engine::Vector3::zero;
    float m_radius = 0.5f;
    float m_height = 2.0f;
    int m_direction = 1;
};

} // namespace physics
