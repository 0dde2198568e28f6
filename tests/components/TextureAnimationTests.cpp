/*
 * Checks three components that move a material's texture offset: one plays the cells of a grid,
 * one steps through cells or scrolls, and one scrolls at a set speed. EffectObject builds an
 * inactive object, a test adds a component and sets its fields, and activation then wakes it with
 * those values. Frames last 0.25 s, which a float holds exactly, so elapsed times add up without
 * rounding. Tests that change the static time scale set it back to 1 before they end.
 */
#include "platform/engine/GameObject.h"
#include "platform/engine/Player.h"
#include "platform/engine/Time.h"
#include "platform/engine/render/Material.h"
#include "platform/engine/render/Renderer.h"
#include "src/components/TextureAnimation.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>
#include <utility>
#include <vector>

namespace {

using engine::Material;
using engine::Vector2;
constexpr float kFrame = 0.25f;

// An inactive object with a mesh renderer of one material (two with `second`): components added
// to it wake when the test activates it, after setting their fields.
engine::ObjectPtr<engine::GameObject> EffectObject(bool second = false) {
    auto go = engine::GameObject::Create("Fx");
    go->SetActive(false);
    auto renderer = go->AddComponent<engine::MeshRenderer>();
    const auto shader = engine::Shader::Define("FX/Scroll", {"_MainTex", "_TintColor"});
    std::vector<engine::ObjectPtr<Material>> materials{
        engine::Object::CreateAsset<Material>(shader, "fx")};
    if (second)
        materials.push_back(engine::Object::CreateAsset<Material>(shader, "fx2"));
    renderer->SetSharedMaterials(materials);
    return go;
}

// Reads the renderer's own materials, not the shared ones, since these carry the animated offset.
Vector2 Offset(const engine::GameObject& go, int slot = 0) {
    auto renderer = go.GetComponent<engine::Renderer>();
    return renderer->GetMaterials()[static_cast<std::size_t>(slot)]->GetTextureOffset(
        Material::kMainTex);
}

void ExpectOffset(Vector2 actual, float x, float y, const std::string& where) {
    EXPECT_NEAR(actual.x, x, 1e-6f) << where;
    EXPECT_NEAR(actual.y, y, 1e-6f) << where;
}

TEST(TextureAnimationTests, FxUVdhPlaysTheGridAndHoldsItsFrameWhilePaused) {
    engine::Player player;
    auto go = EffectObject();
    auto fx = go->AddComponent<FxUVdh>();
    // Four columns and two rows, so that a grid read the other way round shows.
    fx->countY = 2;
    go->SetActive(true);
    for (int frame = 0; frame < 4; ++frame)
        player.Step(kFrame); // shown at 0, 0.25, 0.5 and 0.75 s: frames 0, 1, 2, 3
    auto material = go->GetComponent<engine::Renderer>()->GetMaterial();
    // One cell of four columns and two rows is 1/4 by 1/2 of the texture.
    ExpectOffset(material->GetTextureScale(Material::kMainTex), 0.25f, 0.5f, "one cell");
    ExpectOffset(material->GetTextureOffset(Material::kMainTex), 0.75f, 0.0f, "frame 3");
    player.Step(kFrame); // one second in at five frames per second: frame 5, on the second row
    // Frame 5 is column 1 of row 1: y goes down by one row, and x, at 1.25, is a whole texture
    // past 0.25, the same place when the texture repeats.
    ExpectOffset(material->GetTextureOffset(Material::kMainTex), 1.25f, -0.5f, "frame 5");

    engine::Time::SetTimeScale(0.0f);
    // Kept for an exact comparison: at time scale 0 the component's clock must not move at all.
    const float time = fx->time;
    player.Step(kFrame);
    player.Step(kFrame);
    engine::Time::SetTimeScale(1.0f);
    EXPECT_EQ(fx->time, time);
    ExpectOffset(material->GetTextureOffset(Material::kMainTex), 1.25f, -0.5f, "paused");
}

TEST(TextureAnimationTests, UVAnimCtrlFrameModePlaysRowsUpwardThenStopsOrLoops) {
    for (const bool loop : {false, true}) {
        engine::Player player;
        auto go = EffectObject(true);
        auto anim = go->AddComponent<UVAnimCtrl>();
        // 4 steps per second times 0.25 s is one cell per frame.
        anim->scrollSpeed = 4.0f;
        anim->countY = 2.0f;
        anim->loop = loop;
        go->SetActive(true);
        ExpectOffset(go->GetComponent<engine::Renderer>()->GetMaterials()[1]->GetTextureScale(
                         Material::kMainTex),
                     0.25f, 0.5f, "scale on every material");
        // When x reaches 1, y moves up in the same step, so {1.0, 0.5} is the first cell of row 1
        // when the texture repeats, and the step after it shows the second cell.
        const std::vector<std::pair<float, float>> expected{
            {0.25f, 0.0f}, {0.5f, 0.0f}, {0.75f, 0.0f}, {1.0f, 0.5f}, // row 0, then row 1
            {0.25f, 0.5f}, {0.5f, 0.5f}, {0.75f, 0.5f}, {1.0f, 1.0f}, // row 1 done
        };
        for (std::size_t i = 0; i < expected.size(); ++i) {
            player.Step(kFrame);
            // Slot 1 is the second material, which has to move along with the first.
            ExpectOffset(Offset(*go, 1), expected[i].first, expected[i].second,
                         "step " + std::to_string(i));
        }
        player.Step(kFrame);
        if (loop)
            ExpectOffset(Offset(*go), 0.25f, 0.0f, "looped to row 0");
        else
            ExpectOffset(Offset(*go), 1.0f, 1.0f, "kept after the last row");
    }
}

// Wrapping keeps the excess, so 1.2 becomes 0.2 and not 0. Without looping the offset rests at
// 1.2, beyond the end of the range, because the step that crosses it is still applied in full.
TEST(TextureAnimationTests, UVAnimCtrlOffsetModeFreezesOutsideTheRangeUnlessLooping) {
    for (const bool loop : {false, true}) {
        engine::Player player;
        auto go = EffectObject();
        auto anim = go->AddComponent<UVAnimCtrl>();
        anim->isOffset = true;
        anim->ox = 0.3f;
        anim->loop = loop;
        go->SetActive(true);
        for (int i = 0; i < 6; ++i)
            player.Step(kFrame);
        // 0.3, 0.6, 0.9, 1.2; then frozen at 1.2, or wrapped to 0.2 and on to 0.5, 0.8.
        EXPECT_NEAR(Offset(*go).x, loop ? 0.8f : 1.2f, 1e-5f) << loop;
    }
}

TEST(TextureAnimationTests, UVAnimCtrlIsEnableStopsAndRestartsIt) {
    engine::Player player;
    auto go = EffectObject();
    auto anim = go->AddComponent<UVAnimCtrl>();
    go->SetActive(true);
    anim->isEnable(false);
    player.Step(kFrame);
    EXPECT_FALSE(anim->IsEnabled());
    anim->isEnable(true);
    EXPECT_TRUE(anim->IsEnabled());
    // Called directly, without a Step, to show that the restarted component moves the offset
    // again.
    anim->UpdateFrame();
    EXPECT_GT(Offset(*go).x, 0.0f);
}

TEST(TextureAnimationTests, UVMeshScrollsInItsTimeAndWraps) {
    struct Case {
        bool pauseTimer;
        float timeScale;
        float expectedX; // after 9 frames of 0.25 s at 0.5 per second
    };
    // Nine frames are 2.25 s; at 0.5 per second that is 1.125, wrapped to 0.125. Without
    // pauseTimer the time scale has no effect; with it, scale 0 stays at 0 and scale 2 gives 2.25,
    // wrapped to 0.25.
    for (const Case c : {Case{false, 1.0f, 0.125f}, Case{false, 0.0f, 0.125f},
                         Case{true, 0.0f, 0.0f}, Case{true, 2.0f, 0.25f}}) {
        engine::Player player;
        auto go = EffectObject();
        auto mesh = go->AddComponent<UV_mesh>();
        mesh->pauseTimer = c.pauseTimer;
        mesh->uvOffsetSpeed = Vector2(0.5f, 0.0f);
        mesh->matDefaultColor = engine::Color(1.0f, 0.5f, 0.0f, 1.0f);
        go->SetActive(true);
        engine::Time::SetTimeScale(c.timeScale);
        for (int i = 0; i < 9; ++i)
            player.Step(kFrame);
        engine::Time::SetTimeScale(1.0f);
        EXPECT_NEAR(mesh->_mat->GetTextureOffset(Material::kMainTex).x, c.expectedX, 1e-5f)
            << c.pauseTimer << " " << c.timeScale;
        // In matDefaultColor 0.5 occurs in green alone, so finding it here shows that the colour
        // reached the material with its channels in order.
        EXPECT_EQ(mesh->_mat->GetColor("_TintColor").g, 0.5f);
    }
}

TEST(TextureAnimationTests, UVMeshWithZeroSpeedsOrWithoutMaterialLeavesTheOffset) {
    engine::Player player;
    testsupport::LogCapture log;
    auto go = EffectObject();
    auto mesh = go->AddComponent<UV_mesh>();
    go->SetActive(true);
    player.Step(kFrame);
    // An offset set by hand: with zero speeds the component must not write an offset of its own
    // over it.
    mesh->_mat->SetTextureOffset(Material::kMainTex, Vector2(0.3f, 0.3f));
    player.Step(kFrame);
    ExpectOffset(mesh->_mat->GetTextureOffset(Material::kMainTex), 0.3f, 0.3f, "untouched");

    // A renderer without materials: no error, frame after frame.
    auto bare = engine::GameObject::Create("Bare");
    bare->AddComponent<engine::MeshRenderer>();
    auto scroller = bare->AddComponent<UV_mesh>();
    scroller->uvOffsetSpeed = Vector2(1.0f, 1.0f);
    player.Step(kFrame);
    player.Step(kFrame);
    EXPECT_TRUE(log.Lines().empty());
    // Without a renderer the component disables itself.
    EXPECT_FALSE(engine::GameObject::Create("None")->AddComponent<UV_mesh>()->IsEnabled());

    // Its material instance goes with it.
    const auto material = mesh->_mat;
    // Destroys the component alone; the game object and its renderer stay, so it is the component
    // that has to release the material.
    engine::Object::DestroyImmediate(mesh);
    EXPECT_FALSE(material);
}

} // namespace
