#include "platform/engine/render/Camera.h"

#include "platform/engine/Application.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/render/RenderStep.h"
#include "platform/engine/serial/TypeRegistry.h"

FLOORGLOW_REGISTER_COMPONENT(engine::Camera, "Camera");
FLOORGLOW_REGISTER_COMPONENT(engine::Skybox, "Skybox");
FLOORGLOW_REGISTER_COMPONENT(engine::FlareLayer, "FlareLayer");

namespace engine {
namespace {

std::vector<ObjectPtr<Camera>>& EnabledCameras() {
    static std::vector<ObjectPtr<Camera>> cameras;
    return cameras;
}

} // namespace

void Camera::Serialize(Archive& ar) {
    ar.Field("clearFlags", clearFlags);
    ar.Field("backgroundColor", backgroundColor);
    ar.Field("farClipPlane", farClipPlane);
    ar.Field("nearClipPlane", nearClipPlane);
    ar.Field("orthographic", orthographic);
    ar.Field("fieldOfView", fieldOfView);
    ar.Field("orthographicSize", orthographicSize);
    ar.Field("renderingPath", renderingPath);
    ar.Field("cullingMask", cullingMask);
    ar.Field("depth", depth);
    ar.Field("mainCamera", mainCamera);
    ar.Field("targetTexture", m_target);
}

float Camera::GetAspect() const noexcept {
    if (m_aspectSet)
        return m_aspect;
    const int width = m_target ? m_target->Width() : Screen::Width();
    const int height = m_target ? m_target->Height() : Screen::Height();
    return height > 0 ? static_cast<float>(width) / static_cast<float>(height) : 1.0f;
}

void Camera::SetAspect(float aspect) noexcept {
    m_aspect = aspect;
    m_aspectSet = true;
}

Matrix4x4 Camera::GetWorldToCameraMatrix() const {
    if (m_viewSet)
        return m_view;
    const Transform& t = GetTransform();
    // Camera space looks down -z: the pose's inverse with z flipped.
    return Matrix4x4::Scale(Vector3(1.0f, 1.0f, -1.0f)) *
           Matrix4x4::TRS(t.GetPosition(), t.GetRotation(), Vector3(1.0f, 1.0f, 1.0f)).inverse();
}

void Camera::SetWorldToCameraMatrix(const Matrix4x4& matrix) noexcept {
    m_view = matrix;
    m_viewSet = true;
}

Matrix4x4 Camera::GetProjectionMatrix() const {
    if (m_projectionSet)
        return m_projection;
    const float aspect = GetAspect();
    if (orthographic)
        return Matrix4x4::Ortho(-orthographicSize * aspect, orthographicSize * aspect,
                                -orthographicSize, orthographicSize, nearClipPlane, farClipPlane);
    return Matrix4x4::Perspective(fieldOfView, aspect, nearClipPlane, farClipPlane);
}

void Camera::SetProjectionMatrix(const Matrix4x4& matrix) noexcept {
    m_projection = matrix;
    m_projectionSet = true;
}

void Camera::Render() {
    RenderStep::RenderCamera(*this);
}

ObjectPtr<Camera> Camera::Current() noexcept {
    return RenderStep::CurrentCamera();
}

ObjectPtr<Camera> Camera::Main() noexcept {
    for (const auto& camera : Enabled())
        if (camera->mainCamera)
            return camera;
    return {};
}

std::span<const ObjectPtr<Camera>> Camera::Enabled() noexcept {
    auto& cameras = EnabledCameras();
    std::erase_if(cameras, [](const ObjectPtr<Camera>& c) { return !c; });
    return cameras;
}

void Camera::OnEnable() {
    EnabledCameras().push_back(ObjectPtr<Camera>(this));
}

void Camera::OnDisable() {
    std::erase(EnabledCameras(), ObjectPtr<Camera>(this));
}

} // namespace engine
