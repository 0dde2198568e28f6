// A planar mirror: each time a camera is about to render the mirror's object, a reflection camera
// of that viewer (made once per viewer) renders the scene reflected in the mirror's plane, with an
// oblique near plane on the mirror, into the mirror's reflection texture, which the renderer's
// materials get as "_Ref". Mirrors do not reflect each other recursively.
#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/LayerMask.h"
#include "platform/engine/ObjectPtr.h"
#include "platform/engine/math/Matrix4x4.h"
#include "platform/engine/math/Vector3.h"
#include "platform/engine/math/Vector4.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/render/RenderHooks.h"
#include "platform/engine/render/RenderTexture.h"
#include "platform/engine/render/Renderer.h"
#include "platform/engine/serial/Archive.h"

#include <utility>
#include <vector>

class Mirror : public engine::Behaviour, public engine::WillRenderObjectHook {
public:
    void Serialize(engine::Archive& ar) {
        ar.Field("m_DisablePixelLights", m_DisablePixelLights);
        ar.Field("m_TextureSize", m_TextureSize);
        ar.Field("m_ClipPlaneOffset", m_ClipPlaneOffset);
        ar.Field("m_IsFlatMirror", m_IsFlatMirror);
        ar.Field("m_ReflectLayers", m_ReflectLayers);
    }

    // The reflection of the current camera's view (public: the engine calls it once per camera
    // that renders the mirror's object).
    void OnWillRenderObject() override;

    bool m_DisablePixelLights = true; // render the reflection without per-pixel lights
    int m_TextureSize = 256;          // width and height of the reflection texture (pixels)
    float m_ClipPlaneOffset = 0.07f;  // world units between the mirror plane and the clip plane
    bool m_IsFlatMirror = true;       // the plane's normal is the object's up (else toward the eye)
    engine::LayerMask m_ReflectLayers{0xFFFFFFFFu}; // layers the reflection shows (layer 4 never)

    // Viewing camera -> its reflection camera.
    std::vector<std::pair<engine::ObjectPtr<engine::Camera>, engine::ObjectPtr<engine::Camera>>>
        m_ReflectionCameras;
    engine::ObjectPtr<engine::RenderTexture> m_ReflectionTexture;
    int m_OldReflectionTextureSize = 0;
    static inline bool s_InsideRendering = false;   // some mirror is rendering its reflection now
    engine::ObjectPtr<engine::Renderer> m_Renderer; // the mirror surface

    // The standard reflection in the plane (n, d): points p with dot(n, p) + d = 0 stay.
    static void CalculateReflectionMatrix(engine::Matrix4x4& reflectionMat,
                                          const engine::Vector4& plane);
    // Makes the projection's near plane the given camera-space plane.
    static void CalculateObliqueMatrix(engine::Matrix4x4& projection,
                                       const engine::Vector4& clipPlane);

protected:
    void Awake() override;
    void OnDisable() override;

private:
    void CreateMirrorObjects(engine::Camera& currentCamera,
                             engine::ObjectPtr<engine::Camera>& reflectionCamera);
    static void UpdateCameraModes(engine::Camera& src, engine::Camera* dest);
    engine::Vector4 CameraSpacePlane(const engine::Camera& cam, const engine::Vector3& pos,
                                     const engine::Vector3& normal, float sideSign) const;
    static float sgn(float a) { return a > 0.0f ? 1.0f : (a < 0.0f ? -1.0f : 0.0f); }
};
