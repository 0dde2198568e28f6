/*
 * Answers a camera's aspect from the value set on it or, failing that, from the screen's current
 * size.
 */
#include "platform/engine/Camera.h"

#include "platform/engine/Application.h"
#include "platform/engine/serial/TypeRegistry.h"

FLOORGLOW_REGISTER_COMPONENT(engine::Camera, "Camera");

namespace engine {

float Camera::GetAspect() const noexcept {
    if (m_aspectSet)
        return m_aspect;
    const int height = Screen::Height();
    // Cast before dividing: 1920 by 1080 gives about 1.78, where integer division would give 1.
    return height > 0 ? static_cast<float>(Screen::Width()) / static_cast<float>(height) : 1.0f;
}

void Camera::SetAspect(float aspect) noexcept {
    m_aspect = aspect;
    m_aspectSet = true;
}

} // namespace engine
