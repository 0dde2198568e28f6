/*
 * Recomputes the ratio and sets it on the camera each frame, so edits to the two terms or a camera
 * added later take effect without a restart. The default terms 16 and 9 give about 1.78.
 */
#include "src/components/ForceAspectRatio.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/serial/TypeRegistry.h"

#include <cmath>

FLOORGLOW_REGISTER_COMPONENT(ForceAspectRatio, "ForceAspectRatio");

void ForceAspectRatio::Update() {
    const auto camera = GetComponent<engine::Camera>();
    // A zero vertical gives infinity, or NaN when both terms are zero; the isfinite test below
    // rejects both.
    const float aspect = horizontal / vertical;
    if (camera && std::isfinite(aspect) && aspect > 0.0f) {
        camera->SetAspect(aspect);
        return;
    }
    // The flag is not reset, so a later, different problem on this component stays silent.
    if (!m_warned) {
        m_warned = true;
        engine::Log::Warning("ForceAspectRatio on '" + GetGameObject().GetName() + "': " +
                             (camera ? "the ratio " + std::to_string(horizontal) + " / " +
                                           std::to_string(vertical) + " is no usable aspect"
                                     : std::string("no camera on the object")) +
                             ", the aspect is left as it is");
    }
}
