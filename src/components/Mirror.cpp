/*
 * Renders the scene a second time, mirrored, just before a camera draws this object.
 * OnWillRenderObject drives it all: it gets the texture and a helper camera, copies the viewer's
 * settings, builds the mirrored view and then the clipped projection, renders, and gives the
 * texture to the materials. That order matters, because the clip plane is computed from the view
 * matrix set before it. The static s_InsideRendering is shared by all mirrors and blocks nested
 * runs, while a scope object restores the global render state. OnDisable frees the texture and
 * helper cameras, which the next render makes again.
 */
#include "src/components/Mirror.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/render/Graphics.h"
#include "platform/engine/serial/TypeRegistry.h"

#include <string>

FLOORGLOW_REGISTER_COMPONENT(Mirror, "Mirror");

using engine::Camera;
using engine::Matrix4x4;
using engine::ObjectPtr;
using engine::Vector3;
using engine::Vector4;

namespace {

constexpr int kNeverReflectedLayer = 4;

// Puts the shared render state back however the reflection's render ends (an exception too).
struct ReflectionScope {
    // Read when the scope is built, so the scope must exist before the light count is set to 0.
    int oldPixelLightCount = engine::QualitySettings::PixelLightCount();
    bool pixelLightsChanged = false;
    ~ReflectionScope() {
        engine::GL::SetInvertCulling(false);
        if (pixelLightsChanged)
            engine::QualitySettings::SetPixelLightCount(oldPixelLightCount);
        // The scope is built only after the flag is taken, so a nested call that returns early
        // cannot clear it for the mirror still rendering.
        Mirror::s_InsideRendering = false;
    }
};

} // namespace

void Mirror::Awake() {
    m_Renderer = GetComponent<engine::Renderer>();
}

void Mirror::OnWillRenderObject() {
    if (!IsEnabled() || !m_Renderer || !m_Renderer->GetSharedMaterial() || !m_Renderer->IsEnabled())
        return;
    const ObjectPtr<Camera> cam = Camera::Current();
    // The Render call below can reach this hook again for any mirror the reflection camera sees;
    // without the flag that would recurse.
    if (!cam || s_InsideRendering)
        return;
    s_InsideRendering = true;
    ReflectionScope scope;

    ObjectPtr<Camera> reflectionCamera;
    CreateMirrorObjects(*cam, reflectionCamera);
    Camera& refl = *reflectionCamera;

    const engine::Transform& mirror = GetTransform();
    const Vector3 pos = mirror.GetPosition();
    // A non-flat mirror takes the direction from the viewer to its own position as normal, so its
    // plane differs for each viewer.
    const Vector3 normal =
        m_IsFlatMirror ? mirror.Up() : (pos - cam->GetTransform().GetPosition()).Normalized();

    if (m_DisablePixelLights) {
        engine::QualitySettings::SetPixelLightCount(0);
        scope.pixelLightsChanged = true;
    }
    UpdateCameraModes(*cam, &refl);

    // Solves dot(n, p) + d = 0 for a plane moved along the normal by the offset. With normal (0,
    // 1, 0), height 2 and offset 0.07, d is -2.07, which is the plane y = 2.07.
    const float d = -Vector3::Dot(normal, pos) - m_ClipPlaneOffset;
    const Vector4 reflectionPlane(normal.x, normal.y, normal.z, d);
    Matrix4x4 reflection = Matrix4x4::zero;
    CalculateReflectionMatrix(reflection, reflectionPlane);
    const Vector3 oldpos = cam->GetTransform().GetPosition();
    const Vector3 newpos = reflection.MultiplyPoint(oldpos);
    // World points are reflected first and then seen through the viewer's own view matrix.
    refl.SetWorldToCameraMatrix(cam->GetWorldToCameraMatrix() * reflection);

    // Reads the view matrix of refl, so it has to follow the line that sets it.
    const Vector4 clipPlane = CameraSpacePlane(refl, pos, normal, 1.0f);
    Matrix4x4 projection = cam->GetProjectionMatrix();
    CalculateObliqueMatrix(projection, clipPlane);
    refl.SetProjectionMatrix(projection);

    // Clears bit 4 whatever the setting says: 0xFFFFFFFF becomes 0xFFFFFFEF.
    refl.cullingMask = ~(1 << kNeverReflectedLayer) & static_cast<int>(m_ReflectLayers.Value());
    refl.SetTargetTexture(m_ReflectionTexture);
    // A reflection reverses the winding of triangles; with normal culling the front faces would
    // vanish and the back faces show.
    engine::GL::SetInvertCulling(true);
    engine::Transform& reflPose = refl.GetTransform();
    reflPose.SetPosition(newpos);
    const Vector3 euler = cam->GetTransform().GetEulerAngles();
    reflPose.SetEulerAngles(Vector3(0.0f, euler.y, euler.z));
    refl.Render();
    reflPose.SetPosition(oldpos);
    engine::GL::SetInvertCulling(false);

    // The one texture is refilled for each viewer, so at this point it matches the camera about to
    // draw the mirror.
    for (const auto& material : m_Renderer->GetSharedMaterials())
        if (material && material->HasProperty("_Ref"))
            material->SetTexture("_Ref", m_ReflectionTexture);
}

void Mirror::OnDisable() {
    if (m_ReflectionTexture) {
        engine::Object::DestroyImmediate(m_ReflectionTexture);
        // An empty reference makes CreateMirrorObjects build a new texture if the mirror is
        // rendered again.
        m_ReflectionTexture = {};
    }
    for (const auto& [viewer, reflection] : m_ReflectionCameras)
        if (reflection)
            engine::Object::DestroyImmediate(&reflection->GetGameObject());
    m_ReflectionCameras.clear();
}

void Mirror::CreateMirrorObjects(Camera& currentCamera, ObjectPtr<Camera>& reflectionCamera) {
    // A size changed at run time takes effect here, at the next reflection.
    if (!m_ReflectionTexture || m_OldReflectionTextureSize != m_TextureSize) {
        if (m_ReflectionTexture)
            engine::Object::DestroyImmediate(m_ReflectionTexture);
        m_ReflectionTexture =
            engine::Object::CreateAsset<engine::RenderTexture>(m_TextureSize, m_TextureSize, 16);
        m_ReflectionTexture->SetName("__MirrorReflection" + std::to_string(GetInstanceID()));
        m_ReflectionTexture->SetIsPowerOfTwo(true);
        m_ReflectionTexture->SetHideFlags(engine::HideFlags::DontSave);
        m_OldReflectionTextureSize = m_TextureSize;
    }
    // An entry whose reflection camera is gone does not match, so a new camera is made for that
    // viewer below.
    for (const auto& [viewer, reflection] : m_ReflectionCameras)
        if (viewer.Get() == &currentCamera && reflection) {
            reflectionCamera = reflection;
            return;
        }
    auto go = engine::GameObject::Create<Camera, engine::Skybox>(
        "Mirror Refl Camera id" + std::to_string(GetInstanceID()) + " for " +
        std::to_string(currentCamera.GetInstanceID()));
    go->SetHideFlags(engine::HideFlags::HideAndDontSave);
    reflectionCamera = go->GetComponent<Camera>();
    // Disabled, so that it draws only through the explicit Render call and not as a regular scene
    // camera.
    reflectionCamera->SetEnabled(false);
    go->GetTransform().SetPosition(GetTransform().GetPosition());
    go->GetTransform().SetRotation(GetTransform().GetRotation());
    go->AddComponent<engine::FlareLayer>();
    // Removing the viewer's old entry before adding the new one keeps at most one entry per
    // viewer.
    std::erase_if(m_ReflectionCameras, [&](const auto& entry) {
        return entry.first.Get() == &currentCamera || !entry.first;
    });
    m_ReflectionCameras.emplace_back(ObjectPtr<Camera>(&currentCamera), reflectionCamera);
}

// Runs for each reflection, so changes to the viewer's settings are followed. The projection used
// for rendering is set separately, from the viewer's own matrix.
void Mirror::UpdateCameraModes(Camera& src, Camera* dest) {
    if (dest == nullptr)
        return;
    dest->clearFlags = src.clearFlags;
    dest->backgroundColor = src.backgroundColor;
    if (src.clearFlags == engine::CameraClearFlags::Skybox) {
        const auto sky = src.GetComponent<engine::Skybox>();
        const auto mysky = dest->GetComponent<engine::Skybox>();
        if (mysky) {
            // With nothing to copy, the helper's skybox is switched off so that it does not show a
            // material left from an earlier frame.
            if (!sky || !sky->material) {
                mysky->SetEnabled(false);
            } else {
                mysky->SetEnabled(true);
                mysky->material = sky->material;
            }
        }
    }
    dest->farClipPlane = src.farClipPlane;
    dest->nearClipPlane = src.nearClipPlane;
    dest->orthographic = src.orthographic;
    dest->fieldOfView = src.fieldOfView;
    dest->SetAspect(src.GetAspect());
    dest->orthographicSize = src.orthographicSize;
    dest->renderingPath = src.renderingPath;
}

// Builds I - 2nn^T with the translation -2dn, which is a reflection only if the normal has length
// 1. For the plane (0, 1, 0, -2.07) the second row is (0, -1, 0, 4.14), so an eye at y = 5 lands
// at -0.86. All entries are written, so the matrix's earlier content does not matter.
void Mirror::CalculateReflectionMatrix(Matrix4x4& m, const Vector4& plane) {
    m(0, 0) = 1.0f - 2.0f * plane.x * plane.x;
    m(0, 1) = -2.0f * plane.x * plane.y;
    m(0, 2) = -2.0f * plane.x * plane.z;
    m(0, 3) = -2.0f * plane.w * plane.x;
    m(1, 0) = -2.0f * plane.y * plane.x;
    m(1, 1) = 1.0f - 2.0f * plane.y * plane.y;
    m(1, 2) = -2.0f * plane.y * plane.z;
    m(1, 3) = -2.0f * plane.w * plane.y;
    m(2, 0) = -2.0f * plane.z * plane.x;
    m(2, 1) = -2.0f * plane.z * plane.y;
    m(2, 2) = 1.0f - 2.0f * plane.z * plane.z;
    m(2, 3) = -2.0f * plane.w * plane.z;
    m(3, 0) = 0.0f;
    m(3, 1) = 0.0f;
    m(3, 2) = 0.0f;
    m(3, 3) = 1.0f;
}

// Replaces the third row so that a point on the clip plane gets depth -w, the near limit where
// clip depth runs from -w to w. The far plane is tilted as a result.
void Mirror::CalculateObliqueMatrix(Matrix4x4& projection, const Vector4& clipPlane) {
    // The view-space corner of the frustum opposite the clip plane. It needs the unmodified
    // projection, so it is computed before the row is overwritten.
    const Vector4 q =
        projection.inverse() * Vector4(sgn(clipPlane.x), sgn(clipPlane.y), 1.0f, 1.0f);
    // Scaled so that dot(c, q) is 2; minus the fourth row's 1 this leaves depth 1 at q, which
    // therefore stays on the far plane.
    const Vector4 c = clipPlane * (2.0f / Vector4::Dot(clipPlane, q));
    projection(2, 0) = c.x - projection(3, 0);
    projection(2, 1) = c.y - projection(3, 1);
    projection(2, 2) = c.z - projection(3, 2);
    projection(2, 3) = c.w - projection(3, 3);
}

Vector4 Mirror::CameraSpacePlane(const Camera& cam, const Vector3& pos, const Vector3& normal,
                                 float sideSign) const {
    // The same offset as in the reflection plane, so clipping and mirroring use one plane.
    const Vector3 offsetPos = pos + normal * m_ClipPlaneOffset;
    const Matrix4x4 m = cam.GetWorldToCameraMatrix();
    const Vector3 cpos = m.MultiplyPoint(offsetPos);
    const Vector3 cnormal = m.MultiplyVector(normal).Normalized() * sideSign;
    // The last term makes points on the plane give zero: for position (0, 0, -3) and normal (0, 0,
    // -1) it is -3, and 3 - 3 = 0.
    return {cnormal.x, cnormal.y, cnormal.z, -Vector3::Dot(cpos, cnormal)};
}
