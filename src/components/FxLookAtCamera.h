// Turns an effect toward the camera each frame: the same rotation as the camera (Billboard), its
// forward along the camera's horizontal view direction (Stretched), its forward up (Horizontal)
// or its up up (Vertical). Without a camera of its own it takes the scene's main camera.
#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/ObjectPtr.h"
#include "platform/engine/Transform.h"
#include "platform/engine/serial/Archive.h"

namespace Battle::FX {

class FxLookAtCamera : public engine::Behaviour {
public:
    enum class LookMode { Billboard = 0, Stretched = 1, Horizontal = 2, Vertical = 3 };

    void Serialize(engine::Archive& ar) {
        ar.Field("transCam", transCam);
        ar.Field("mode", mode);
    }

    // The own transform, cached on first use.
    engine::Transform& cachedTransform();

    engine::ObjectPtr<engine::Transform> transCam; // the camera faced; the main one when unset
    engine::ObjectPtr<engine::Transform> mTrans;
    LookMode mode = LookMode::Billboard;

protected:
    void Update() override;
};

} // namespace Battle::FX
