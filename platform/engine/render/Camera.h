// A camera. Headless: nothing is drawn, but a camera renders on request or once per frame in the
// render step (RenderStep.h) like a real one: it becomes the current camera, records the render,
// tells the visible renderers' objects that it is about to render them and hands its image to the
// image effects on its own object. It looks down its -z axis; its projection maps camera space
// onto the clip cube -1..1 in x, y and z.
#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/LayerMask.h"
#include "platform/engine/ObjectPtr.h"
#include "platform/engine/math/Color.h"
#include "platform/engine/math/Matrix4x4.h"
#include "platform/engine/render/Material.h"
#include "platform/engine/render/RenderTexture.h"
#include "platform/engine/serial/Archive.h"

#include <span>

namespace engine {

enum class CameraClearFlags { Skybox = 1, SolidColor = 2, Depth = 3, Nothing = 4 };
enum class RenderingPath {
    UsePlayerSettings = -1,
    VertexLit = 0,
    Forward = 1,
    DeferredShading = 3
};

class Camera : public Behaviour {
public:
    void Serialize(Archive& ar);

    // Settings (the ones a mirror copies from the viewing camera to its reflection camera).
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    Color backgroundColor{0.19f, 0.3f, 0.47f, 0.0f};
    float farClipPlane = 1000.0f; // world units
    float nearClipPlane = 0.3f;   // world units
    bool orthographic = false;
    float fieldOfView = 60.0f;     // vertical, degrees
    float orthographicSize = 5.0f; // half the view's height in world units
    RenderingPath renderingPath = RenderingPath::UsePlayerSettings;
    int cullingMask = -1; // layers rendered (bit per layer; -1 all)
    float depth = 0.0f;   // render order in the frame: lower first
    // Marks the scene's main camera (Camera::Main); scenes set it on one camera.
    bool mainCamera = false;

    // Width over height. Until set, the screen's aspect (or the target's); ResetAspect returns to
    // that.
    float GetAspect() const noexcept;
    void SetAspect(float aspect) noexcept;
    void ResetAspect() noexcept { m_aspectSet = false; }

    // The texture rendered into; none renders to the screen.
    ObjectPtr<RenderTexture> GetTargetTexture() const noexcept { return m_target; }
    void SetTargetTexture(ObjectPtr<RenderTexture> target) noexcept { m_target = target; }

    // World to camera space: from the camera's pose (z flipped, as it looks down -z) until set;
    // Reset... returns to that.
    Matrix4x4 GetWorldToCameraMatrix() const;
    void SetWorldToCameraMatrix(const Matrix4x4& matrix) noexcept;
    void ResetWorldToCameraMatrix() noexcept { m_viewSet = false; }
    // Camera to clip space: from the field of view (or orthographic size), aspect and clip planes
    // until set.
    Matrix4x4 GetProjectionMatrix() const;
    void SetProjectionMatrix(const Matrix4x4& matrix) noexcept;
    void ResetProjectionMatrix() noexcept { m_projectionSet = false; }

    // Renders this camera now, also while it is disabled and from inside another render.
    void Render();

    // The camera rendering now; none outside a render.
    static ObjectPtr<Camera> Current() noexcept;
    // The first enabled camera on an active object marked mainCamera; none when there is none.
    static ObjectPtr<Camera> Main() noexcept;
    // Enabled cameras on active objects, in the order they were enabled.
    static std::span<const ObjectPtr<Camera>> Enabled() noexcept;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    float m_aspect = 1.0f;
    bool m_aspectSet = false;
    ObjectPtr<RenderTexture> m_target;
    Matrix4x4 m_view;
    bool m_viewSet = false;
    Matrix4x4 m_projection;
    bool m_projectionSet = false;
};

// The sky a camera that clears to its skybox draws.
class Skybox : public Behaviour {
public:
    void Serialize(Archive& ar) { ar.Field("material", material); }
    ObjectPtr<Material> material; // the sky's material; none draws no sky
};

// Marks a camera as drawing lens flares.
class FlareLayer : public Behaviour {};

} // namespace engine
