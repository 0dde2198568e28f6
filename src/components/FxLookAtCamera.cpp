/*
 * Rewrites the effect's own rotation each frame from the camera's orientation or from the world up
 * axis, depending on mode. Update first makes sure a camera transform is known, then applies one
 * mode through the cached own transform. Position is left alone.
 */
#include "src/components/FxLookAtCamera.h"

#include "platform/engine/render/Camera.h"
#include "platform/engine/serial/TypeRegistry.h"

FLOORGLOW_REGISTER_COMPONENT(Battle::FX::FxLookAtCamera, "FxLookAtCamera", {},
                             {"Battle.FX.FxLookAtCamera"});

namespace Battle::FX {

engine::Transform& FxLookAtCamera::cachedTransform() {
    if (!mTrans)
        mTrans = engine::ObjectPtr<engine::Transform>(&GetTransform());
    return *mTrans;
}

void FxLookAtCamera::Update() {
    // This check precedes the modes that ignore the camera too, so without any camera no mode is
    // applied.
    if (!transCam) {
        if (const auto main = engine::Camera::Main())
            transCam = engine::ObjectPtr<engine::Transform>(&main->GetTransform());
        return; // used from the next frame
    }
    const engine::Vector3 up(0.0f, 1.0f, 0.0f);
    switch (mode) {
    case LookMode::Billboard:
        // Copies the orientation instead of aiming at the camera's position, so billboards at
        // different places stay parallel.
        cachedTransform().SetRotation(transCam->GetRotation());
        break;
    case LookMode::Stretched: {
        const engine::Vector3 forward = transCam->Forward();
        // Dropping y keeps the heading: a forward of (0.6, -0.8, 0) becomes (0.6, 0, 0), which
        // divided by its length 0.6 gives (1, 0, 0).
        const engine::Vector3 flat(forward.x, 0.0f, forward.z);
        const float length = flat.Magnitude();
        // Looking straight down leaves no horizontal direction: a zero forward (identity).
        cachedTransform().SetForward(length > 1e-5f ? flat / length : engine::Vector3());
        break;
    }
    case LookMode::Horizontal:
        cachedTransform().SetForward(up);
        break;
    case LookMode::Vertical:
        cachedTransform().SetUp(up);
        break;
    }
}

} // namespace Battle::FX
