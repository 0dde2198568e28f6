// Effect components in a frame: 1,000 each of FxUVdh, UVAnimCtrl, UV_mesh and EffectClip, against
// a baseline behaviour that writes the same texture offset to a material it found once. Each
// reports time and heap allocations per frame (target: none once steady). The blur and the
// lightning report allocations and temporaries made after their first frame.
#include "bench/common/FrameMeasure.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Player.h"
#include "platform/engine/Time.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/render/Renderer.h"
#include "platform/ui/UIPanel.h"
#include "platform/ui/UIRoot.h"
#include "src/components/EffectClip.h"
#include "src/components/RapidBlurEffect.h"
#include "src/components/TextureAnimation.h"
#include "src/components/UVChainLightning.h"

#include <benchmark/benchmark.h>

namespace {

using engine::Material;

// Measures what effect components cost per frame. BM_Effects builds one and the same scene for
// whichever component it is given, DirectOffset included, so differences between its cases come
// from the component. BM_BlurCamera and BM_Lightning build small scenes of their own. Each scene
// is complete before MeasureFrames runs its warm-up frames and then times and counts the rest, and
// each benchmark is registered twice, with argument 0 for uncapped and 1 for paced frames.
class DirectOffset : public engine::Behaviour {
protected:
    // Looked up once, so that Update carries only the cost of the write.
    void Start() override { m_material = GetComponent<engine::Renderer>()->GetMaterial(); }
    void Update() override {
        // Grows without wrapping: at steps of 1/60 s it passes 1.0 after about 60 frames and ends
        // near 2 in a paced case.
        m_offset += engine::Time::DeltaTime();
        m_material->SetTextureOffset(Material::kMainTex, engine::Vector2(m_offset, 0.0f));
    }

private:
    engine::ObjectPtr<Material> m_material;
    float m_offset = 0.0f;
};

using benchframes::MeasureFrames;

// Effect must be a component that can work on an object with a MeshRenderer and a material.
template <class Effect> void BM_Effects(benchmark::State& state) {
    engine::Player player;
    const auto shader = engine::Shader::Define("FX/Add", {"_MainTex", "_TintColor"});
    // Has the properties of the first shader plus _Area. It is only registered by name; the
    // materials below are created from the first one.
    engine::Shader::Define("FX/Add 1", {"_MainTex", "_TintColor", "_Area"});
    auto root = engine::GameObject::Create("UI Root");
    root->AddComponent<ui::UIRoot>();
    auto panel = engine::GameObject::Create("Panel");
    panel->GetTransform().SetParent(engine::ObjectPtr<engine::Transform>(&root->GetTransform()));
    // The soft-clipped panel is the parent of all 1,000 objects in every case, also for effects
    // that don't deal with clipping, to keep the scenes equal.
    panel->AddComponent<ui::UIPanel>()->SetClipping(ui::UIClipping::SoftClip);
    for (int i = 0; i < 1000; ++i) {
        auto go = engine::GameObject::Create("Fx");
        go->GetTransform().SetParent(engine::ObjectPtr<engine::Transform>(&panel->GetTransform()));
        // Kept inactive while it is put together, so the effect first becomes active with its
        // renderer, material and speed in place.
        go->SetActive(false);
        // A new material for each object, so the 1,000 effects don't write to a shared one.
        go->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(
            engine::Object::CreateAsset<Material>(shader));
        go->AddComponent<Effect>();
        // Only UV_mesh is given a speed; the other components run with their defaults.
        if constexpr (std::is_same_v<Effect, UV_mesh>)
            go->GetComponent<UV_mesh>()->uvOffsetSpeed = engine::Vector2(0.5f, 0.25f);
        go->SetActive(true);
    }
    MeasureFrames(state, player, benchframes::PacingArg(state.range(0)));
}

// Reports a total of temporaries for the whole run, next to the allocations per frame.
void BM_BlurCamera(benchmark::State& state) {
    engine::Player player;
    engine::Shader::Define("Blur/RapidBlurEffect", {"_MainTex", "_DownSampleValue"});
    auto go = engine::GameObject::Create("Camera");
    go->AddComponent<engine::Camera>();
    go->AddComponent<RapidBlurEffect>();
    // The first frame may create the temporaries the blur needs, so it runs before the count is
    // read.
    player.Step(1.0f / 60.0f);
    const std::size_t made = engine::RenderTexture::TemporaryMadeCount();
    MeasureFrames(state, player, benchframes::PacingArg(state.range(0)));
    // Covers the 3 warm-up frames as well as the measured ones: one new temporary per frame would
    // show as 123 in the paced case (3 + 120), full reuse as 0.
    state.counters["temporaries made after frame 1"] =
        static_cast<double>(engine::RenderTexture::TemporaryMadeCount() - made);
}

void BM_Lightning(benchmark::State& state) {
    engine::Player player;
    auto go = engine::GameObject::Create("Lightning");
    // Inactive until the interval and the target are set, so the component never runs a frame
    // without them.
    go->SetActive(false);
    go->AddComponent<engine::LineRenderer>();
    auto lightning = go->AddComponent<UVChainLightning>();
    lightning->updateInterval = 0.0f; // redraw every frame
    auto to = engine::GameObject::Create("To");
    // Moves the far end 10 units along x, so that the bolt has a length to cover.
    to->GetTransform().SetPosition(engine::Vector3(10.0f, 0.0f, 0.0f));
    lightning->target = engine::ObjectPtr<engine::Transform>(&to->GetTransform());
    go->SetActive(true);
    MeasureFrames(state, player, benchframes::PacingArg(state.range(0)));
}

// Without Iterations the library picks the number of frames itself; the paced twin fixes it,
// because its sleeps are not part of the measured time.
BENCHMARK_TEMPLATE(BM_Effects, FxUVdh)->ArgName("paced60")->Arg(0)->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BM_Effects, FxUVdh)
    ->ArgName("paced60")
    ->Arg(1)
    ->Iterations(benchframes::kPacedFrames)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BM_Effects, UVAnimCtrl)
    ->ArgName("paced60")
    ->Arg(0)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BM_Effects, UVAnimCtrl)
    ->ArgName("paced60")
    ->Arg(1)
    ->Iterations(benchframes::kPacedFrames)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BM_Effects, UV_mesh)->ArgName("paced60")->Arg(0)->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BM_Effects, UV_mesh)
    ->ArgName("paced60")
    ->Arg(1)
    ->Iterations(benchframes::kPacedFrames)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BM_Effects, Modules::UI::EffectClip)
    ->ArgName("paced60")
    ->Arg(0)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BM_Effects, Modules::UI::EffectClip)
    ->ArgName("paced60")
    ->Arg(1)
    ->Iterations(benchframes::kPacedFrames)
    ->Unit(benchmark::kMicrosecond);
// The baseline to read the four effects against, at the same pacing: it goes through the same
// BM_Effects scene.
BENCHMARK_TEMPLATE(BM_Effects, DirectOffset)
    ->ArgName("paced60")
    ->Arg(0)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BM_Effects, DirectOffset)
    ->ArgName("paced60")
    ->Arg(1)
    ->Iterations(benchframes::kPacedFrames)
    ->Unit(benchmark::kMicrosecond);
// One camera rather than 1,000 objects, so its time can't be compared with the cases above.
BENCHMARK(BM_BlurCamera)->ArgName("paced60")->Arg(0)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BlurCamera)
    ->ArgName("paced60")
    ->Arg(1)
    ->Iterations(benchframes::kPacedFrames)
    ->Unit(benchmark::kMicrosecond);
// A single bolt, redrawn in each frame; its allocs/frame is the figure to watch.
BENCHMARK(BM_Lightning)->ArgName("paced60")->Arg(0)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Lightning)
    ->ArgName("paced60")
    ->Arg(1)
    ->Iterations(benchframes::kPacedFrames)
    ->Unit(benchmark::kMicrosecond);

} // namespace
