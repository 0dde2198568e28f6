// What a ray or sphere cast met: the point on the collider's surface, the surface normal there,
// the distance travelled and the collider. Filled by the queries of Physics.h.
#pragma once

#include "platform/engine/ObjectPtr.h"
#include "platform/engine/math/Vector3.h"

namespace physics {

class Collider;

struct RaycastHit {
    engine::Vector3 point;
    engine::Vector3 normal;
    float distance = 0.0f;
    engine::ObjectPtr<Collider> collider;
};

} // namespace physics
