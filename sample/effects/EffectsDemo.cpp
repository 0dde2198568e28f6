// floorglow-effects-demo: a headless effects scene run for 60 frames at 30 fps; every 10 frames
// it prints a flip-book's offsets, the timed objects' flags, the clip rectangle of an effect
// under a UI panel, the lightning's points and the frame's mirror and blur records.
#include "platform/engine/Application.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Player.h"
#include "platform/engine/Random.h"
#include "platform/engine/math/Quaternion.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/render/Graphics.h"
#include "platform/engine/render/Renderer.h"
#include "platform/ui/UIPanel.h"
#include "platform/ui/UIRoot.h"
#include "src/components/EffectClip.h"
#include "src/components/Mirror.h"
#include "src/components/RapidBlurEffect.h"
#include "src/components/TextureAnimation.h"
#include "src/components/TimedActivation.h"
#include "src/components/UVChainLightning.h"

#include <cstdio>

using namespace engine;

namespace {

// The shader is looked up by name, so a Shader::Define for it must have run first; main makes its
// definitions before the first call here.
ObjectPtr<Material> NewMaterial(const char* shader) {
    return Object::CreateAsset<Material>(Shader::Find(shader), shader);
}

// Hands back the new object, so that main can chain AddComponent on it while building UI Root,
// Scroll Panel and Sparkle as a nested hierarchy.
ObjectPtr<GameObject> Child(const char* name, GameObject& parent) {
    auto go = GameObject::Create(name);
    go->GetTransform().SetParent(ObjectPtr<Transform>(&parent.GetTransform()));
    return go;
}

} // namespace

int main() {
    // The subscriber below prints log lines to stdout, where they fall in order among the frame
    // reports; the echo to stderr is off so that they do not appear twice.
    Log::SetEchoToStderr(false);
    Log::Subscribe([](const std::string& text, const std::string&, LogType type) {
        std::printf("log (%s): %s\n", std::string(ToString(type)).c_str(), text.c_str());
    });
    Shader::Define("FX/Additive", {"_MainTex", "_TintColor"});
    // The one definition here that lists _Area, the vector the reports read back from the clip's
    // material.
    Shader::Define("FX/Additive 1", {"_MainTex", "_TintColor", "_Area"});
    Shader::Define("FX/Mirror", {"_MainTex", "_Ref"});
    Shader::Define("Blur/RapidBlurEffect", {"_MainTex", "_DownSampleValue"});
    // A fixed seed keeps the values drawn from Random the same from run to run, so two outputs can
    // be compared.
    Random::InitState(2027);
    Player player;
    // The blur report below repeats this size as literals for blits without a destination; change
    // both together.
    Screen::SetSize(1280, 720);

    auto eye = GameObject::Create("Main Camera");
    eye->GetTransform().SetPosition(Vector3(0.0f, 2.0f, -6.0f));
    // The direction is the negated position, so the camera looks straight at the origin.
    eye->GetTransform().SetRotation(Quaternion::LookRotation(Vector3(0.0f, -2.0f, 6.0f)));
    eye->AddComponent<Camera>()->mainCamera = true;
    eye->AddComponent<RapidBlurEffect>();

    auto floor = GameObject::Create("Mirror Floor");
    floor->AddComponent<MeshRenderer>()->SetSharedMaterial(NewMaterial("FX/Mirror"));
    floor->AddComponent<Mirror>();

    auto flipBook = GameObject::Create("Flip-book");
    flipBook->AddComponent<MeshRenderer>()->SetSharedMaterial(NewMaterial("FX/Additive"));
    flipBook->AddComponent<FxUVdh>();
    auto delayed = GameObject::Create("Delayed");
    // 0.5 s is 15 steps of 1/30 s, which falls between the reports of frames 10 and 20.
    delayed->AddComponent<Delay>()->delayTime = 0.5f;
    auto pulse = GameObject::Create("Pulse");
    auto repeat = pulse->AddComponent<Repeat>();
    // In steps of 1/30 s these times are 6, 9 and 18 frames. The reports come 10 frames apart, so
    // a change that is undone between two of them does not show.
    repeat->delayTime = 0.2f;
    repeat->deadTime = 0.3f;
    repeat->repeat = 0.6f;

    auto root = GameObject::Create("UI Root");
    root->AddComponent<ui::UIRoot>();
    auto panel = Child("Scroll Panel", *root)->AddComponent<ui::UIPanel>();
    panel->SetClipping(ui::UIClipping::SoftClip);
    panel->SetBaseClipRegion(Vector4(0.0f, 0.0f, 400.0f, 300.0f));
    auto sparkle = Child("Sparkle", panel->GetGameObject());
    // Inactive while it is put together, so that the clip component's enable moment comes with the
    // parent panel, the renderer and its material already in place.
    sparkle->SetActive(false);
    sparkle->AddComponent<MeshRenderer>()->SetSharedMaterial(NewMaterial("FX/Additive"));
    auto clip = sparkle->AddComponent<Modules::UI::EffectClip>();
    sparkle->SetActive(true);

    auto from = GameObject::Create("Bolt Start");
    auto to = GameObject::Create("Bolt End");
    to->GetTransform().SetPosition(Vector3(8.0f, 0.0f, 0.0f));
    auto bolt = GameObject::Create("Lightning");
    // Held inactive for the same reason: the line renderer and both end points must be set before
    // the lightning first runs.
    bolt->SetActive(false);
    auto line = bolt->AddComponent<LineRenderer>();
    auto lightning = bolt->AddComponent<UVChainLightning>();
    lightning->start = ObjectPtr<Transform>(&from->GetTransform());
    lightning->target = ObjectPtr<Transform>(&to->GetTransform());
    bolt->SetActive(true);

    const auto flipMaterial = flipBook->GetComponent<Renderer>()->GetMaterial();
    for (int frame = 1; frame <= 60; ++frame) {
        // Each step is given the same 1/30 s whatever the real time taken, so the 60 frames make 2
        // simulated seconds.
        player.Step(1.0f / 30.0f);
        if (frame % 10 != 0)
            continue;
        const Vector2 offset = flipMaterial->GetTextureOffset(Material::kMainTex);
        // The clip must have gathered a material by the first report, at frame 10; at(0) throws on
        // an empty list instead of reading past it.
        const Vector4 area = clip->m_materials.at(0)->GetVector("_Area");
        std::printf("frame %d\n  flip-book offset (%.2f, %.2f); Delayed %s, Pulse %s\n", frame,
                    offset.x, offset.y, delayed->ActiveSelf() ? "shown" : "hidden",
                    pulse->ActiveSelf() ? "shown" : "hidden");
        std::printf("  clip area (%.3f, %.3f, %.3f, %.3f)\n", area.x, area.y, area.z, area.w);
        // Halving rounds down: with 9 points the index is 4, the exact middle, and with 8 it is
        // also 4, the first point past the middle.
        std::printf("  lightning %d points, middle (%.2f, %.2f, %.2f)\n", line->GetPositionCount(),
                    line->GetPosition(line->GetPositionCount() / 2).x,
                    line->GetPosition(line->GetPositionCount() / 2).y,
                    line->GetPosition(line->GetPositionCount() / 2).z);
        // The mask is cast to unsigned to match %08x, so a mask of -1 prints as ffffffff. The
        // joined target name is a temporary that lives until printf returns, which keeps its
        // c_str() valid.
        for (const auto& render : RenderLog::Renders())
            std::printf("  render %s%s mask %08x%s\n",
                        render.camera->GetGameObject().GetName().c_str(),
                        render.invertCulling ? " (culling inverted)" : "",
                        static_cast<unsigned>(render.cullingMask),
                        render.target ? (" into " + render.target->GetName()).c_str() : "");
        std::printf("  blur passes:");
        // Each blit prints as pass@width x height, so pass 0 into a 640 by 360 texture gives
        // 0@640x360. A null destination counts as the screen.
        for (const auto& blit : RenderLog::Blits())
            std::printf(" %d@%dx%d", blit.pass, blit.destination ? blit.destination->Width() : 1280,
                        blit.destination ? blit.destination->Height() : 720);
        std::printf("\n");
    }
    return 0;
}
