// The two process-wide layer masks the character controller queries with, filled from the
// masks set on this scene component when it is created. The controller's own creation sets
// both to layers 20 and 21; whichever of the two is created last decides.
#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/LayerMask.h"
#include "platform/engine/serial/Archive.h"

class LayersManager : public engine::Behaviour {
public:
    // Layers the character is pushed out of; none by default.
    engine::LayerMask collisionLayers;
    // Layers the character stands on; none by default.
    engine::LayerMask walkable;

    // Read by the controller's push-back.
    static inline engine::LayerMask colLayers;
    // Read by the controller's ground probe.
    static inline engine::LayerMask walk;

    void Serialize(engine::Archive& ar) {
        ar.Field("collisionLayers", collisionLayers);
        ar.Field("walkable", walkable);
    }

protected:
    void Awake() override {
        colLayers = collisionLayers;
        walk = walkable;
    }
};
