/*
 * Ties one body per collider to the physics world: enabling adds it, disabling removes it, and
 * shape or transform changes only mark it dirty.
 */
#include "platform/physics/Collider.h"

#include "platform/physics/Physics.h"
#include "platform/physics/detail/PhysicsWorld.h"

namespace physics {

Collider::Collider() = default;

Collider::~Collider() {
    if (m_body) {
        detail::PhysicsWorld::Get().Remove(*m_body);
    }
}

void Collider::OnEnable() {
    // Made on the first enable and kept through disables, so later enables reuse it.
    if (!m_body) {
        m_body = std::make_unique<detail::ColliderBody>(*this);
    }
    GetTransform().AddObserver(*this);
    detail::PhysicsWorld::Get().Add(*m_body);
}

void Collider::OnDisable() {
    GetTransform().RemoveObserver(*this);
    detail::PhysicsWorld::Get().Remove(*m_body);
}

void Collider::ShapeChanged() noexcept {
    if (m_body) {
        m_body->RequestRebuild();
        detail::PhysicsWorld::Get().MarkDirty(*m_body);
    }
}

void Collider::OnTransformChanged(engine::Transform&) noexcept {
    if (m_body) {
        detail::PhysicsWorld::Get().MarkDirty(*m_body);
    }
}

bool Collider::Raycast(const engine::Ray& ray, RaycastHit& hit, float maxDistance) {
    // Never enabled, or not in the world now: `hit` stays untouched.
    if (!m_body || !m_body->inWorld) {
        return false;
    }
    // Changes since the last sync are only marked, so this must precede the cast.
    detail::PhysicsWorld::Get().Sync();
    return Physics::CastAgainst(*m_body, ray.origin, ray.direction, 0.0f, maxDistance, hit);
}

} // namespace physics
