/*
 * Runs the blur on an 800 x 600 screen and reads back the log of blits: one down-sampling pass, a
 * pair of blur passes per iteration and a final plain copy. The settings in use live in statics,
 * which a test writes between frames and which take effect at the next one; the current instance
 * is a static as well. Temporary textures are counted to show that a frame returns what it
 * borrowed.
 */
#include "platform/engine/Application.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Player.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/render/Graphics.h"
#include "platform/engine/render/RenderHooks.h"
#include "src/components/RapidBlurEffect.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

using engine::RenderLog;
using engine::RenderTexture;
constexpr float kFrame = 1.0f / 60.0f;

struct BlurScene {
    engine::Player player;
    engine::ObjectPtr<RapidBlurEffect> blur;

    explicit BlurScene(bool withShader = true) {
        engine::Screen::SetSize(800, 600);
        // Shader definitions are static, so the case without the shader has to remove one that an
        // earlier scene may have left.
        if (withShader)
            engine::Shader::Define("Blur/RapidBlurEffect", {"_MainTex", "_DownSampleValue"});
        else
            engine::Shader::Undefine("Blur/RapidBlurEffect");
        auto go = engine::GameObject::Create("Camera");
        go->AddComponent<engine::Camera>();
        blur = go->AddComponent<RapidBlurEffect>();
    }

    std::vector<int> Passes() const {
        std::vector<int> passes;
        for (const auto& blit : RenderLog::Blits())
            passes.push_back(blit.pass);
        return passes;
    }
};

TEST(RapidBlurEffectTests, DownSamplesThenBlursInPassPairsAndReleasesEveryTemporary) {
    BlurScene scene;
    scene.player.Step(kFrame);
    // Pass 0 down-samples, 1 and 2 form one blur iteration, here run three times, and -1 is the
    // copy without a shader.
    EXPECT_EQ(scene.Passes(), (std::vector<int>{0, 1, 2, 1, 2, 1, 2, -1}));
    const auto blits = RenderLog::Blits();
    // The spread at a quarter size: 3 x 1/4, plus the iteration for each blur pair.
    const float expected[] = {0.75f, 0.75f, 0.75f, 1.75f, 1.75f, 2.75f, 2.75f};
    // Leaves out the last blit, the copy, which has no shader. 800 x 600 halved twice is 200 x
    // 150.
    for (std::size_t i = 0; i + 1 < blits.size(); ++i) {
        EXPECT_EQ(blits[i].shader, "Blur/RapidBlurEffect");
        ASSERT_EQ(blits[i].floats.size(), 1u);
        EXPECT_EQ(blits[i].floats[0].first, "_DownSampleValue");
        EXPECT_FLOAT_EQ(blits[i].floats[0].second, expected[i]) << i;
        EXPECT_EQ(blits[i].destination->Width(), 200);
        EXPECT_EQ(blits[i].destination->Height(), 150);
    }
    EXPECT_EQ(blits.back().shader, "");
    EXPECT_FALSE(blits.back().destination) << "the last copy goes to the screen";
    EXPECT_EQ(RenderTexture::TemporaryLiveCount(), 0u);

    // The next frame reuses the same temporaries.
    const std::size_t made = RenderTexture::TemporaryMadeCount();
    scene.player.Step(kFrame);
    // This counts creations, so an unchanged number means the second frame was served from
    // textures released by the first.
    EXPECT_EQ(RenderTexture::TemporaryMadeCount(), made);
    EXPECT_EQ(RenderTexture::TemporaryLiveCount(), 0u);
}

TEST(RapidBlurEffectTests, SettingsComeThroughTheStaticsAndOddValuesStaySafe) {
    BlurScene scene;
    scene.player.Step(kFrame);
    RapidBlurEffect::ChangeValue3 = 0; // no iterations: one down-sampling pass and the copy
    scene.player.Step(kFrame);
    EXPECT_EQ(scene.Passes(), (std::vector<int>{0, -1}));

    RapidBlurEffect::ChangeValue = -3; // no halving: the source's own size
    scene.player.Step(kFrame);
    EXPECT_EQ(RenderLog::Blits()[0].destination->Width(), 800);
    RapidBlurEffect::ChangeValue = 40; // far more halvings than pixels: one pixel
    scene.player.Step(kFrame);
    EXPECT_EQ(RenderLog::Blits()[0].destination->Width(), 1);
    EXPECT_EQ(RenderLog::Blits()[0].destination->Height(), 1);

    // Values edited in the editor reach the statics.
    scene.blur->DownSampleNum = 1;
    // The edit overwrites the 40 set above, so the static follows the component's field again.
    engine::Editor::ValuesEdited(*scene.blur);
    EXPECT_EQ(RapidBlurEffect::ChangeValue, 1);
}

TEST(RapidBlurEffectTests, WithoutItsShaderTheImageIsCopied) {
    BlurScene scene(false);
    scene.player.Step(kFrame);
    EXPECT_EQ(scene.Passes(), (std::vector<int>{-1}));
    EXPECT_EQ(RenderLog::Blits()[0].shader, "");
}

// No frame is stepped: adding the component to an active object wakes it at once and makes it the
// singleton. An instance that ends may clear the singleton just when it is the one held there;
// otherwise destroying the older one would leave RenderStart and RenderEnd without the newer.
TEST(RapidBlurEffectTests, OnlyTheLatestBlurIsTheSingletonAndAnOlderOneEndingKeepsIt) {
    BlurScene scene;
    auto older = scene.blur;
    auto newer = engine::GameObject::Create("Second")->AddComponent<RapidBlurEffect>();
    EXPECT_EQ(RapidBlurEffect::m_Singleton, newer);
    engine::Object::DestroyImmediate(&older->GetGameObject());
    EXPECT_EQ(RapidBlurEffect::m_Singleton, newer);
    RapidBlurEffect::RenderEnd();
    EXPECT_FALSE(newer->IsEnabled());
    RapidBlurEffect::RenderStart();
    EXPECT_TRUE(newer->IsEnabled());
    engine::Object::DestroyImmediate(&newer->GetGameObject());
    EXPECT_FALSE(RapidBlurEffect::m_Singleton);
}

} // namespace
