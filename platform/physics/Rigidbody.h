// The rigid-body settings of an object, kept for the editor and the components that set them
// (a moving platform is made kinematic). Nothing is simulated.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/serial/Archive.h"

namespace physics {

class Rigidbody final : public engine::Component {
public:
    // Moved by code rather than by forces; false by default.
    bool isKinematic = false;
    // Mass in kilograms; 1 by default.
    float mass = 1.0f;

    void Serialize(engine::Archive& ar) {
        ar.Field("isKinematic", isKinematic);
        ar.Field("mass", mass);
    }
};

} // namespace physics
