// A camera component. Headless: nothing is drawn; the camera keeps the settings that components
// set on it and that the render side reads.
#pragma once

#include "platform/engine/Behaviour.h"

namespace engine {

class Camera : public Behaviour {
public:
    // Width over height of the view. Until set, the screen's aspect (1 for a screen without
    // height); ResetAspect returns to that.
    float GetAspect() const noexcept;
    void SetAspect(float aspect) noexcept;
    void ResetAspect() noexcept { m_aspectSet = false; }

private:
    float m_aspect = 1.0f;
    bool m_aspectSet = false;
};

} // namespace engine
