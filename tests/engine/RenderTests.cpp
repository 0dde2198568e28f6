/*
 * Steps a Player through frames and checks which cameras, hooks and image effects run, in what
 * order, and when the materials and textures they use are destroyed. Hook behaviours add lines to
 * one shared event list while a camera renders, and a test then compares the whole list; RenderLog
 * gives a second view of the same frame as records of renders and blits. Lifetimes are checked
 * through handles that read as missing once their object is gone. The event list and the screen
 * size outlast a single Player, so a test that reads the list clears it first.
 */
#include "platform/engine/Application.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Player.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/render/Graphics.h"
#include "platform/engine/render/RenderHooks.h"
#include "platform/engine/render/Renderer.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using namespace engine;
constexpr float kFrame = 1.0f / 60.0f;

// A static inside the function is built on first use and lasts for the whole run, so lines from an
// earlier test stay until someone clears them.
std::vector<std::string>& Events() {
    static std::vector<std::string> events;
    return events;
}

// Records which object was told and for which camera. Camera::Current() is set only while a camera
// renders, so dereferencing it here relies on the hook being called from within a render.
class WillRender : public Behaviour, public WillRenderObjectHook {
public:
    void OnWillRenderObject() override {
        Events().push_back(GetGameObject().GetName() + " for " +
                           Camera::Current()->GetGameObject().GetName());
    }
};

// Adds " to texture" only when it is given a destination. The last effect of a camera that draws
// to the screen gets none, so its line ends with the source's width.
class Effect : public Behaviour, public ImageEffectHook {
public:
    void OnRenderImage(ObjectPtr<RenderTexture> source,
                       ObjectPtr<RenderTexture> destination) override {
        Events().push_back("image of " + GetGameObject().GetName() + " " +
                           std::to_string(source->Width()) + (destination ? " to texture" : ""));
        // Passes the image on unchanged. Each call also leaves one record in RenderLog::Blits().
        Graphics::Blit(source, destination);
    }
};

TEST(RenderTests, RendererInstancesAreMadeOnceAndGoWithTheRenderer) {
    Player player;
    const auto shader = Shader::Define("Test/Unlit", {"_MainTex", "_Color"});
    auto shared = Object::CreateAsset<Material>(shader, "unlit");
    shared->SetColor("_Color", Color(1.0f, 0.0f, 0.0f, 1.0f));
    auto go = GameObject::Create("Quad");
    auto renderer = go->AddComponent<MeshRenderer>();
    renderer->SetSharedMaterial(shared);

    // The first call copies the shared material and puts the copy in the renderer's slot. Later
    // calls return that same copy, and from then on GetSharedMaterial gives it too.
    const auto instance = renderer->GetMaterial();
    EXPECT_NE(instance, shared);
    EXPECT_EQ(instance->GetName(), "unlit (Instance)");
    EXPECT_EQ(instance->GetColor("_Color").r, 1.0f);
    EXPECT_EQ(renderer->GetMaterial(), instance);
    EXPECT_EQ(renderer->GetSharedMaterial(), instance) << "the instance takes the slot";
    instance->SetTextureOffset(Material::kMainTex, Vector2(0.5f, 0.0f));
    // The copy is independent: the offset set on the instance doesn't reach the material it came
    // from.
    EXPECT_EQ(shared->GetTextureOffset(Material::kMainTex).x, 0.0f);
    EXPECT_TRUE(instance->HasProperty("_Color"));
    // Properties are those the shader was defined with, and "_Ref" was not among them.
    EXPECT_FALSE(instance->HasProperty("_Ref"));

    // The renderer owns the instance it made and takes it along. The shared material was created
    // as an asset and stays.
    Object::DestroyImmediate(renderer);
    EXPECT_FALSE(instance);
    EXPECT_TRUE(shared);
}

TEST(RenderTests, TemporariesAreReusedByDescription) {
    Player player;
    const auto a = RenderTexture::GetTemporary(64, 32);
    // The first texture is still out, so an equal request must make a second one.
    const auto b = RenderTexture::GetTemporary(64, 32);
    EXPECT_NE(a, b);
    EXPECT_EQ(RenderTexture::TemporaryLiveCount(), 2u);
    RenderTexture::ReleaseTemporary(a);
    EXPECT_EQ(RenderTexture::GetTemporary(64, 32), a);
    // Another height is another description, so the free list isn't used and a third texture goes
    // out.
    EXPECT_NE(RenderTexture::GetTemporary(64, 16), a);
    RenderTexture::ReleaseTemporary(a);
    // Three are out, and the first release leaves two. If this second one counted, the total would
    // be one.
    RenderTexture::ReleaseTemporary(a); // twice: ignored
    EXPECT_EQ(RenderTexture::TemporaryLiveCount(), 2u);
}

// Keeps every image its camera hands it, as an effect that looks at its source would.
class KeepsSources : public Behaviour, public ImageEffectHook {
public:
    void OnRenderImage(ObjectPtr<RenderTexture> source, ObjectPtr<RenderTexture>) override {
        // A camera that reuses its image hands over the same texture each frame. That is kept
        // once, so the length of seen is the number of different images.
        if (seen.empty() || seen.back() != source) {
            seen.push_back(source);
        }
    }
    std::vector<ObjectPtr<RenderTexture>> seen;
};

TEST(RenderTests, ACamerasImageGoesWhenTheScreenIsResizedAndWithTheCamera) {
    Player player;
    Screen::SetSize(800, 600);
    auto go = GameObject::Create("Camera");
    go->AddComponent<Camera>();
    auto effect = go->AddComponent<KeepsSources>();
    player.Step(kFrame);
    ASSERT_EQ(effect->seen.size(), 1u);
    // Widths 801 to 805 each need a new image, which with the first one at 800 makes six.
    for (int i = 1; i <= 5; ++i) {
        Screen::SetSize(800 + i, 600);
        player.Step(kFrame);
    }
    ASSERT_EQ(effect->seen.size(), 6u);
    // Only the five replaced images are checked here. The sixth belongs to the current size and
    // must still be alive.
    for (int i = 0; i < 5; ++i) {
        EXPECT_FALSE(effect->seen[static_cast<std::size_t>(i)]) << "replaced image " << i;
    }
    const ObjectPtr<RenderTexture> last = effect->seen.back();
    EXPECT_TRUE(last);
    Object::Destroy(go);
    // Destroy takes effect at the end of the first step. The second step leaves a full frame after
    // it in which the camera's image can go.
    player.Step(kFrame);
    player.Step(kFrame);
    EXPECT_FALSE(last) << "the image of a destroyed camera";
    // The screen size is static, so it is put back for the tests that follow.
    Screen::SetSize(800, 600);
}

TEST(RenderTests, TemporariesNotAskedForDuringAFewFramesAreDestroyed) {
    Player player;
    player.Step(kFrame);
    // Each frame a pass takes two temporaries of the screen's size and gives them back; the
    // screen changes size every third frame.
    std::vector<ObjectPtr<RenderTexture>> made;
    for (int size = 1; size <= 5; ++size) {
        for (int frame = 0; frame < 3; ++frame) {
            // Both are taken before either is given back, so they have to be two different
            // textures.
            const auto a = RenderTexture::GetTemporary(100 * size, 50);
            const auto b = RenderTexture::GetTemporary(100 * size, 50);
            RenderTexture::ReleaseTemporary(a);
            RenderTexture::ReleaseTemporary(b);
            if (frame == 0) {
                // Only the first frame at a new size may make textures, two for each of five
                // sizes. The two frames after it must get that pair back, in either order.
                made.insert(made.end(), {a, b});
            } else {
                EXPECT_TRUE(a == made[made.size() - 2] || a == made.back()) << "reused";
            }
            player.Step(kFrame);
        }
    }
    // The live count covers textures handed out and not returned. The made count below also covers
    // returned ones waiting for reuse, and those go only after sitting idle.
    EXPECT_EQ(RenderTexture::TemporaryLiveCount(), 0u);
    // With <= the loop runs one step more than the idle limit, so even the pair used last has
    // passed it.
    for (int frame = 0; frame <= RenderTexture::kTemporaryIdleFrames; ++frame) {
        player.Step(kFrame);
    }
    EXPECT_EQ(RenderTexture::TemporaryMadeCount(), 0u);
    for (const auto& texture : made) {
        EXPECT_FALSE(texture);
    }
}

TEST(RenderTests, CamerasRenderByDepthAndTellVisibleObjectsAndTheirEffects) {
    Player player;
    Events().clear();
    Screen::SetSize(320, 200);
    auto makeCamera = [](const char* name, float depth, int mask) {
        auto go = GameObject::Create(name);
        auto camera = go->AddComponent<Camera>();
        camera->depth = depth;
        // One bit per layer: 1 << 5 draws layer 5 alone, and its complement draws everything
        // except that layer.
        camera->cullingMask = mask;
        return camera;
    };
    // Made first but with the greater depth, so UI must still render after World at -1.
    auto ui = makeCamera("UI", 5.0f, 1 << 5);
    makeCamera("World", -1.0f, ~(1 << 5));
    ui->GetGameObject().AddComponent<Effect>();

    auto crate = GameObject::Create("Crate");
    crate->AddComponent<MeshRenderer>();
    crate->AddComponent<WillRender>();
    auto button = GameObject::Create("Button");
    button->SetLayer(5);
    button->AddComponent<MeshRenderer>();
    button->AddComponent<WillRender>();
    auto hidden = GameObject::Create("Hidden");
    // Its renderer is off, so no camera sees it and its hook must stay silent.
    hidden->AddComponent<MeshRenderer>()->SetEnabled(false);
    hidden->AddComponent<WillRender>();

    player.Step(kFrame);
    // Crate is on the default layer and only World draws it; Button on layer 5 is drawn only by
    // UI. The effect comes last because it needs the finished image of its camera.
    EXPECT_EQ(Events(),
              (std::vector<std::string>{"Crate for World", "Button for UI", "image of UI 320"}));
    ASSERT_EQ(RenderLog::Renders().size(), 2u);
    EXPECT_EQ(RenderLog::Renders()[0].camera->GetGameObject().GetName(), "World");
    EXPECT_EQ(RenderLog::Renders()[1].cullingMask, 1 << 5);
    EXPECT_EQ(RenderLog::Blits().size(), 1u);

    // The log starts afresh each frame; a render on request outside the step is recorded too.
    Events().clear();
    // A disabled camera is left out of the step but still renders when asked directly, which makes
    // 2 + 1 = 3 records. In the next step only World renders.
    ui->SetEnabled(false);
    ui->Render();
    EXPECT_EQ(RenderLog::Renders().size(), 3u) << "added to the frame's records";
    player.Step(kFrame);
    EXPECT_EQ(RenderLog::Renders().size(), 1u);
    EXPECT_FALSE(Camera::Current());
}

// Enables renderers of its own the first time it is told, as a script that spawns visible
// objects from its render hook would.
class Spawner : public Behaviour, public WillRenderObjectHook {
public:
    void OnWillRenderObject() override {
        Events().push_back(GetGameObject().GetName());
        // The event is recorded before this check, so each render is counted, but objects are
        // spawned only the first time.
        if (spawned) {
            return;
        }
        spawned = true;
        // This many additions in one hook call make a growing list move its storage. The render
        // that is calling the hook must therefore not walk a list that new renderers are added to
        // directly.
        for (int i = 0; i < 64; ++i) {
            GameObject::Create("Spawned")->AddComponent<MeshRenderer>();
        }
    }
    bool spawned = false;
};

TEST(RenderTests, RenderersEnabledOrDisabledByAHookLeaveTheRenderWhole) {
    Player player;
    Events().clear();
    GameObject::Create("Camera")->AddComponent<Camera>();
    auto first = GameObject::Create("First");
    first->AddComponent<MeshRenderer>();
    first->AddComponent<Spawner>();
    auto second = GameObject::Create("Second");
    second->AddComponent<MeshRenderer>();
    second->AddComponent<WillRender>();

    player.Step(kFrame);
    // The spawned renderers are seen from the next render on.
    EXPECT_EQ(Events(), (std::vector<std::string>{"First", "Second for Camera"}));
    Events().clear();
    player.Step(kFrame);
    EXPECT_EQ(Events(), (std::vector<std::string>{"First", "Second for Camera"}));
}

} // namespace
