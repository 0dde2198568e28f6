/*
 * Checks planar reflections by comparing what the cameras rendered in a frame. MirrorScene places
 * a viewer above a mirror lying in the plane y = 0; stepping its Player makes the viewer render,
 * and the mirror renders a reflection camera within that render. RenderLog then holds the
 * matrices, target and nesting of the frame's renders, which the tests read next to the mirror's
 * own texture and camera list. A handle to a destroyed object tests false, which shows that
 * something was released.
 */
#include "platform/engine/GameObject.h"
#include "platform/engine/Player.h"
#include "platform/engine/math/Quaternion.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/render/Graphics.h"
#include "platform/engine/render/Renderer.h"
#include "src/components/Mirror.h"

#include <gtest/gtest.h>

namespace {

using engine::Camera;
using engine::ObjectPtr;
using engine::RenderLog;
using engine::Vector3;
using engine::Vector4;
constexpr float kFrame = 1.0f / 60.0f;

struct MirrorScene {
    engine::Player player;
    ObjectPtr<Camera> viewer;
    ObjectPtr<Mirror> mirror;
    ObjectPtr<engine::Material> reflecting, plain;

    MirrorScene() {
        auto eye = engine::GameObject::Create("Viewer");
        eye->GetTransform().SetPosition(Vector3(0.5f, 2.0f, -5.0f));
        // The direction is the negated position, so the viewer looks straight at the origin, where
        // the mirror lies.
        eye->GetTransform().SetRotation(
            engine::Quaternion::LookRotation(Vector3(-0.5f, -2.0f, 5.0f)));
        viewer = eye->AddComponent<Camera>();
        mirror = MakeMirror("Mirror", Vector3(0.0f, 0.0f, 0.0f), engine::Quaternion::identity);
    }

    // Overwrites reflecting and plain on each call, so after a second mirror they refer to that
    // one's materials.
    ObjectPtr<Mirror> MakeMirror(const char* name, Vector3 position, engine::Quaternion rotation) {
        auto surface = engine::GameObject::Create(name);
        surface->GetTransform().SetPosition(position);
        surface->GetTransform().SetRotation(rotation);
        auto renderer = surface->AddComponent<engine::MeshRenderer>();
        reflecting = engine::Object::CreateAsset<engine::Material>(
            engine::Shader::Define("FX/Mirror", {"_MainTex", "_Ref"}));
        plain = engine::Object::CreateAsset<engine::Material>(
            engine::Shader::Define("FX/Frame", {"_MainTex"}));
        renderer->SetSharedMaterials({reflecting, plain});
        return surface->AddComponent<Mirror>();
    }

    // The frame's renders by reflection cameras.
    std::vector<engine::CameraRenderRecord> Reflections() const {
        // A render started inside another camera's render has a nesting above 0, which sets
        // reflections apart from the viewer. Copies are returned, so they outlast the next frame.
        std::vector<engine::CameraRenderRecord> out;
        for (const auto& render : RenderLog::Renders())
            if (render.nesting > 0)
                out.push_back(render);
        return out;
    }
};

// Gives homogeneous clip coordinates; callers divide by w to compare places on the picture.
Vector4 Clip(const engine::CameraRenderRecord& render, Vector3 point) {
    return render.projection * (render.worldToCamera * Vector4(point, 1.0f));
}

TEST(MirrorTests, TheReflectionCameraSeesAPointAsTheViewerSeesItsMirrorImage) {
    MirrorScene scene;
    scene.mirror->m_ClipPlaneOffset = 0.0f;
    scene.player.Step(kFrame);
    ASSERT_EQ(RenderLog::Renders().size(), 2u);
    // The viewer's render comes first in the log, although the reflection is rendered within it.
    const auto& view = RenderLog::Renders()[0];
    const auto reflections = scene.Reflections();
    ASSERT_EQ(reflections.size(), 1u);
    const auto& reflection = reflections[0];
    // Mirroring reverses the winding of triangles, so culling is inverted for the reflection and
    // has to be back to normal after the frame.
    EXPECT_TRUE(reflection.invertCulling);
    EXPECT_FALSE(engine::GL::InvertCulling());
    EXPECT_EQ(reflection.target, scene.mirror->m_ReflectionTexture);
    EXPECT_EQ(reflection.cullingMask & (1 << 4), 0) << "layer 4 is never reflected";
    EXPECT_NE(reflection.cullingMask & (1 << 5), 0);

    // Mirrored in the plane y = 0, a point keeps its place on the viewer's picture.
    for (const Vector3 point : {Vector3(1.0f, 3.0f, 2.0f), Vector3(-2.0f, 0.5f, 4.0f)}) {
        const Vector4 seen = Clip(reflection, point);
        const Vector4 image = Clip(view, Vector3(point.x, -point.y, point.z));
        // Just x and y are compared: the reflection's near plane is laid onto the mirror, which
        // changes depth.
        EXPECT_NEAR(seen.x / seen.w, image.x / image.w, 1e-4f);
        EXPECT_NEAR(seen.y / seen.w, image.y / image.w, 1e-4f);
    }
    // Only the material with the slot gets the reflection.
    EXPECT_EQ(scene.reflecting->GetTexture("_Ref"), scene.mirror->m_ReflectionTexture);
    EXPECT_FALSE(scene.plain->GetTexture("_Ref"));
    EXPECT_FALSE(Mirror::s_InsideRendering);
}

TEST(MirrorTests, APointOnTheClipPlaneProjectsToTheNearPlane) {
    MirrorScene scene; // default clip-plane offset 0.07
    scene.player.Step(kFrame);
    const auto reflections = scene.Reflections();
    ASSERT_EQ(reflections.size(), 1u);
    for (const Vector3 point : {Vector3(0.3f, 0.07f, 0.5f), Vector3(-1.0f, 0.07f, 2.0f)}) {
        const Vector4 clip = Clip(reflections[0], point);
        // -1 is the near plane in these clip coordinates. A point at y = 0.07 lies on the mirror
        // plane raised by the offset, so it sits at the very edge of what is drawn.
        EXPECT_NEAR(clip.z / clip.w, -1.0f, 1e-3f);
    }
    const auto texture = scene.mirror->m_ReflectionTexture;
    EXPECT_EQ(texture->Width(), 256);
    EXPECT_EQ(texture->Depth(), 16);
    EXPECT_TRUE(texture->IsPowerOfTwo());
    EXPECT_EQ(texture->GetName(),
              "__MirrorReflection" + std::to_string(scene.mirror->GetInstanceID()));
}

// Turned by 180 degrees about x, the ceiling faces the floor mirror. A reflection that met the
// other mirror and started a further reflection would raise the count above two.
TEST(MirrorTests, TwoFacingMirrorsRenderOneReflectionEachPerFrame) {
    MirrorScene scene;
    scene.MakeMirror("Ceiling", Vector3(0.0f, 5.0f, 0.0f),
                     engine::Quaternion::Euler(Vector3(180.0f, 0.0f, 0.0f)));
    for (int frame = 0; frame < 3; ++frame) {
        scene.player.Step(kFrame);
        EXPECT_EQ(scene.Reflections().size(), 2u);
    }
}

TEST(MirrorTests, SizeChangeRebuildsTheTextureAndDisablingDestroysWhatItMade) {
    MirrorScene scene;
    scene.player.Step(kFrame);
    const auto first = scene.mirror->m_ReflectionTexture;
    ASSERT_EQ(scene.mirror->m_ReflectionCameras.size(), 1u);
    const auto reflectionCamera = scene.mirror->m_ReflectionCameras[0].second;
    EXPECT_EQ(reflectionCamera->GetGameObject().GetName(),
              "Mirror Refl Camera id" + std::to_string(scene.mirror->GetInstanceID()) + " for " +
                  std::to_string(scene.viewer->GetInstanceID()));
    // Disabled, so the engine does not render it as a camera of its own; the mirror triggers it.
    EXPECT_FALSE(reflectionCamera->IsEnabled());

    scene.mirror->m_TextureSize = 128;
    scene.player.Step(kFrame);
    EXPECT_FALSE(first);
    EXPECT_EQ(scene.mirror->m_ReflectionTexture->Width(), 128);
    EXPECT_EQ(scene.mirror->m_ReflectionCameras.size(), 1u) << "one camera per viewer";

    const auto second = scene.mirror->m_ReflectionTexture;
    scene.mirror->SetEnabled(false);
    EXPECT_FALSE(second);
    EXPECT_FALSE(reflectionCamera);
    EXPECT_TRUE(scene.mirror->m_ReflectionCameras.empty());
}

TEST(MirrorTests, WithoutARenderedSurfaceNothingIsMade) {
    MirrorScene scene;
    // With an empty material list there is nothing to put a reflection on, so the viewer's render
    // is the single one.
    scene.mirror->GetComponent<engine::Renderer>()->SetSharedMaterials({});
    scene.player.Step(kFrame);
    EXPECT_TRUE(scene.Reflections().empty());
    EXPECT_FALSE(scene.mirror->m_ReflectionTexture);
    EXPECT_EQ(RenderLog::Renders().size(), 1u);
}

} // namespace
