/*
 * Checks that effect components are registered under their class names, that an effect with a look
 * mode turns with the main camera, and that effects under soft-clipping panels are cut to the
 * panels' overlap. The look-at test steps a Player frame by frame, since the facing shows from the
 * second frame on. The clipping tests share ClipScene, which builds panels and an inactive effect;
 * a test adds the clip component, activates the effect and reads the materials it collected.
 */
#include "platform/engine/GameObject.h"
#include "platform/engine/Player.h"
#include "platform/engine/math/Quaternion.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/render/Renderer.h"
#include "platform/engine/serial/TypeRegistry.h"
#include "platform/ui/UIPanel.h"
#include "platform/ui/UIRoot.h"
#include "src/components/EffectClip.h"
#include "src/components/FxLookAtCamera.h"

#include <gtest/gtest.h>
#include <limits>

namespace {

using engine::Vector3;
using engine::Vector4;
constexpr float kFrame = 1.0f / 60.0f;

void ExpectNear(const Vector3& a, const Vector3& b, const char* what) {
    EXPECT_NEAR(a.x, b.x, 1e-4f) << what;
    EXPECT_NEAR(a.y, b.y, 1e-4f) << what;
    EXPECT_NEAR(a.z, b.z, 1e-4f) << what;
}

// The effect components are named by class name, as every component is; files written with their
// namespaced names still read.
TEST(EffectComponentNames, ClassNamesWrittenNamespacedNamesRead) {
    using engine::TypeRegistry;
    EXPECT_EQ(TypeRegistry::Find(typeid(Modules::UI::EffectClip))->name, "EffectClip");
    EXPECT_EQ(TypeRegistry::Find(typeid(Battle::FX::FxLookAtCamera))->name, "FxLookAtCamera");
    // Find hands back a pointer, so equality means that both names lead to one registry entry, not
    // to two entries with equal contents.
    EXPECT_EQ(TypeRegistry::Find("Modules.UI.EffectClip"), TypeRegistry::Find("EffectClip"));
    EXPECT_EQ(TypeRegistry::Find("Battle.FX.FxLookAtCamera"), TypeRegistry::Find("FxLookAtCamera"));
}

TEST(FxLookAtCameraTests, EachModeFacesTheMainCameraFromTheNextFrame) {
    using Mode = Battle::FX::FxLookAtCamera::LookMode;
    engine::Player player;
    auto cameraObject = engine::GameObject::Create("Main Camera");
    cameraObject->AddComponent<engine::Camera>()->mainCamera = true;
    // Pitch and yaw are both non-zero, so the camera's forward has a vertical part and the
    // billboard and stretched expectations differ.
    cameraObject->GetTransform().SetRotation(
        engine::Quaternion::Euler(Vector3(20.0f, 30.0f, 0.0f)));
    const Vector3 cameraForward = cameraObject->GetTransform().Forward();

    auto place = [&](Mode mode) {
        auto fx = engine::GameObject::Create("Fx")->AddComponent<Battle::FX::FxLookAtCamera>();
        fx->mode = mode;
        return fx;
    };
    auto billboard = place(Mode::Billboard);
    auto stretched = place(Mode::Stretched);
    auto horizontal = place(Mode::Horizontal);
    auto vertical = place(Mode::Vertical);
    player.Step(kFrame); // finds the camera, changes nothing yet
    ExpectNear(billboard->GetTransform().Forward(), Vector3(0, 0, 1), "first frame");
    player.Step(kFrame);
    ExpectNear(billboard->GetTransform().Forward(), cameraForward, "billboard");
    // Stretched drops the vertical part of the camera's forward and normalizes the rest: (0.48,
    // -0.6, 0.64) would give (0.6, 0, 0.8).
    ExpectNear(stretched->GetTransform().Forward(),
               Vector3(cameraForward.x, 0.0f, cameraForward.z).Normalized(), "stretched");
    ExpectNear(horizontal->GetTransform().Forward(), Vector3(0, 1, 0), "horizontal");
    ExpectNear(vertical->GetTransform().Up(), Vector3(0, 1, 0), "vertical");

    // A camera looking straight down leaves no horizontal direction: a zero forward, identity.
    cameraObject->GetTransform().SetRotation(engine::Quaternion::Euler(Vector3(90.0f, 0.0f, 0.0f)));
    player.Step(kFrame);
    // Compared exactly, without a tolerance: a direction of length zero must leave neither NaN nor
    // the previous frame's facing behind.
    EXPECT_TRUE(stretched->GetTransform().GetRotation() == engine::Quaternion::identity);
}

// A UI root with two nested soft-clipping panels and an effect below them.
struct ClipScene {
    engine::ObjectPtr<ui::UIRoot> root;
    engine::ObjectPtr<ui::UIPanel> outer, inner;
    engine::ObjectPtr<engine::GameObject> effect;

    ClipScene() {
        // FX/Add has a counterpart with the suffix " 1" and an _Area slot; FX/Plain has none,
        // which gives the tests a material that has to stay unclipped.
        engine::Shader::Define("FX/Add", {"_MainTex"});
        engine::Shader::Define("FX/Add 1", {"_MainTex", "_Area"});
        engine::Shader::Define("FX/Plain", {"_MainTex"});
        auto rootObject = engine::GameObject::Create("UI Root");
        root = rootObject->AddComponent<ui::UIRoot>();
        outer = Panel("Outer", rootObject->GetTransform(), {0.0f, 0.0f, 0.0f},
                      {0.0f, 0.0f, 300.0f, 200.0f});
        inner =
            Panel("Inner", outer->GetTransform(), {0.1f, 0.0f, 0.0f}, {0.0f, 0.0f, 100.0f, 400.0f});
        effect = engine::GameObject::Create("Effect");
        // Inactive while it is being built: the clip component a test adds later wakes on
        // SetActive(true), when panels and renderers are in place.
        effect->SetActive(false);
        effect->GetTransform().SetParent(
            engine::ObjectPtr<engine::Transform>(&inner->GetTransform()));
        Renderer<engine::MeshRenderer>(*effect, "FX/Add");
        auto particles = engine::GameObject::Create("Particles");
        particles->GetTransform().SetParent(
            engine::ObjectPtr<engine::Transform>(&effect->GetTransform()));
        Renderer<engine::ParticleSystemRenderer>(*particles, "FX/Add");
        particles->AddComponent<engine::ParticleSystem>();
        Renderer<engine::MeshRenderer>(*particles, "FX/Plain");
    }

    // Makes a soft-clipping panel under parent. The position is in world units, while the region
    // is centre x, centre y, width and height in pixels, so the region has to be scaled before the
    // two are combined.
    static engine::ObjectPtr<ui::UIPanel> Panel(const char* name, engine::Transform& parent,
                                                Vector3 position, Vector4 region) {
        auto go = engine::GameObject::Create(name);
        go->GetTransform().SetParent(engine::ObjectPtr<engine::Transform>(&parent));
        go->GetTransform().SetPosition(position);
        auto panel = go->AddComponent<ui::UIPanel>();
        panel->SetClipping(ui::UIClipping::SoftClip);
        panel->SetBaseClipRegion(region);
        return panel;
    }

    // Gives go a renderer of type R with a material of its own, so two clipped renderers show up
    // as two entries in m_materials.
    template <class R> static void Renderer(engine::GameObject& go, const char* shader) {
        go.AddComponent<R>()->SetSharedMaterial(
            engine::Object::CreateAsset<engine::Material>(engine::Shader::Find(shader)));
    }
};

TEST(EffectClipTests, NestedSoftPanelsClipToTheirOverlapInWorldUnits) {
    engine::Player player;
    ClipScene scene;
    auto clip = scene.effect->AddComponent<Modules::UI::EffectClip>();
    scene.effect->SetActive(true);

    // World units per UI pixel: the active height spans 2 units. With a height of 720, k is 1/360;
    // the horizontal bounds are then max(-0.417, -0.039) and min(0.417, 0.239), both from the
    // inner panel. Vertically the outer panel decides, since its 100k either way is less than the
    // inner one's 200k.
    const float k = 2.0f / static_cast<float>(scene.root->GetActiveHeight());
    // Outer: centred on 0, 300 x 200 pixels; inner: centred on x 0.1, 100 x 400 pixels.
    const Vector4 expected(std::max(-150.0f * k, 0.1f - 50.0f * k), -100.0f * k,
                           std::min(150.0f * k, 0.1f + 50.0f * k), 100.0f * k);
    // The particle system's and the effect's materials are clipped; the plain one is left alone.
    ASSERT_EQ(clip->m_materials.size(), 2u);
    EXPECT_EQ(clip->m_uiPanels.size(), 2u);
    for (const auto& material : clip->m_materials) {
        EXPECT_EQ(material->GetShader()->Name(), "FX/Add 1");
        const Vector4 area = material->GetVector("_Area");
        EXPECT_NEAR(area.x, expected.x, 1e-6f);
        EXPECT_NEAR(area.y, expected.y, 1e-6f);
        EXPECT_NEAR(area.z, expected.z, 1e-6f);
        EXPECT_NEAR(area.w, expected.w, 1e-6f);
    }
    auto plain = engine::GameObject::Find("Particles")->GetComponent<engine::MeshRenderer>();
    EXPECT_EQ(plain->GetMaterial()->GetShader()->Name(), "FX/Plain");

    // Moving a panel is followed the next frame.
    scene.outer->GetTransform().SetPosition(Vector3(0.0f, 0.05f, 0.0f));
    player.Step(kFrame);
    // The inner panel is a child of the outer one and rises with it, so the outer top edge is
    // still the lower: 100k plus the 0.05 moved.
    EXPECT_NEAR(clip->m_materials[0]->GetVector("_Area").w, 100.0f * k + 0.05f, 1e-6f);
}

// Neither None nor ConstrainButDontClip counts as soft clipping, so no panel narrows the area. No
// frame is stepped: the area has to be in the material as soon as the effect is activated.
TEST(EffectClipTests, WithoutSoftPanelsTheAreaIsUnbounded) {
    engine::Player player;
    ClipScene scene;
    scene.outer->SetClipping(ui::UIClipping::None);
    scene.inner->SetClipping(ui::UIClipping::ConstrainButDontClip);
    auto clip = scene.effect->AddComponent<Modules::UI::EffectClip>();
    scene.effect->SetActive(true);
    constexpr float kMax = std::numeric_limits<float>::max();
    const Vector4 area = clip->m_materials.at(0)->GetVector("_Area");
    EXPECT_EQ(area.x, -kMax);
    EXPECT_EQ(area.y, -kMax);
    EXPECT_EQ(area.z, kMax);
    EXPECT_EQ(area.w, kMax);
}

} // namespace
