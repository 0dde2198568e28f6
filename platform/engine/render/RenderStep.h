// The frame's render step, after the late updates: every enabled camera on an active object, by
// depth (ties in enabling order), renders once. A render (also Camera::Render, which may nest):
// the camera becomes current and the render is recorded; the behaviours of each visible
// renderer's object take WillRenderObjectHook (visible: enabled, on an active object whose layer
// is in the camera's culling mask; nothing is culled by position, as nothing is drawn); then the
// camera's own ImageEffectHook behaviours get (source, destination). Engine-internal.
#pragma once

#include "platform/engine/ObjectPtr.h"

namespace engine {

class Camera;

class RenderStep {
public:
    static void RenderFrame();
    static void RenderCamera(Camera& camera);
    static ObjectPtr<Camera> CurrentCamera() noexcept;
};

} // namespace engine
