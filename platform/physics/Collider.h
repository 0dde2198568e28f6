// The base of every collider: a shape on a scene object that the physics queries (Physics.h)
// see while the collider is enabled and its object active, at the object's current pose, lossy
// scale and layer. Colliders take part in queries only; nothing is simulated.
#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/TransformObserver.h"
#include "platform/engine/math/Ray.h"
#include "platform/physics/RaycastHit.h"

#include <memory>

namespace physics {

namespace detail {
class ColliderBody;
struct ShapeGeometry;
} // namespace detail

class Collider : public engine::Behaviour, private engine::TransformObserver {
public:
    ~Collider() override;

    // A ray against this collider alone (its layer and the masks do not matter; it must be
    // enabled on an active object). A ray starting inside reports nothing.
    bool Raycast(const engine::Ray& ray, RaycastHit& hit, float maxDistance);

protected:
    Collider();

    void OnEnable() override;
    void OnDisable() override;

    // Tells the queries that a setting of the shape changed.
    void ShapeChanged() noexcept;

private:
    friend class detail::ColliderBody;
    friend class Physics;
    // The shape in the world now, from the settings and the transform.
    virtual detail::ShapeGeometry ComputeGeometry() const = 0;
    void OnTransformChanged(engine::Transform& changed) noexcept override;

    std::unique_ptr<detail::ColliderBody> m_body;
};

} // namespace physics
