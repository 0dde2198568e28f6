// The action runner's steady frame: a root parallel block of N one-tween child chains (looping
// tweens, so every frame steps all N) played by the frame loop, against a baseline behaviour that
// steps the same N tweens from its Update in a plain loop. Each is measured uncapped and paced at
// 60 fps; the shared main runs the pairs five times, shuffled together. Target: under 1 ms and 0
// allocations per frame for N = 10,000. Also Run + Stop of a graph of N entries (a block of N
// chains): reported, linear in N.
#include "bench/common/AllocationCounter.h"
#include "bench/common/FrameMeasure.h"
#include "platform/engine/Player.h"
#include "platform/engine/Time.h"
#include "src/uianimation/actions/ActionRunner.h"
#include "src/uianimation/actions/TweenActionBase.h"

#include <benchmark/benchmark.h>
#include <vector>

namespace {

using namespace engine;
using UIAnimation::Actions::ActionEntry;
using UIAnimation::Actions::ActionEntryContainer;
using UIAnimation::Actions::ActionEntryType;
using UIAnimation::Actions::ActionRunner;
using UIAnimation::Actions::TweenActionBase;

class BenchTween : public TweenActionBase {
public:
    float value = 0.0f;
    void Setup() {
        SetWrapMode(AnimationWrapMode::Loop);
        SetDurationSeconds(1.0f);
    }

protected:
    void Lerp(float v) override { value = v; }
};

class DirectStepper : public Behaviour {
public:
    std::vector<BenchTween*> tweens;

protected:
    void Update() override {
        const float dt = Time::DeltaTime();
        for (BenchTween* tween : tweens) {
            if (!tween->IsDone()) {
                tween->OnStep(dt, false);
            }
        }
    }
};

// N tweens on child objects of `root`.
std::vector<ObjectPtr<BenchTween>> MakeTweens(GameObject& root, int n) {
    std::vector<ObjectPtr<BenchTween>> tweens;
    for (int i = 0; i < n; ++i) {
        auto object = GameObject::Create("Tween");
        object->GetTransform().SetParent(ObjectPtr<Transform>(&root.GetTransform()));
        auto tween = object->AddComponent<BenchTween>();
        tween->Setup();
        tween->Prepare();
        tweens.push_back(tween);
    }
    return tweens;
}

ObjectPtr<ActionRunner> MakeRunner(int n) {
    auto root = GameObject::Create("Runner");
    auto runner = root->AddComponent<ActionRunner>();
    const auto tweens = MakeTweens(*root, n);
    ActionEntryContainer graph;
    graph.AddEntry(ActionEntry(ActionEntryType::ParallelBlock));
    for (const auto& tween : tweens) {
        ActionEntry entry(ActionEntryType::Executable);
        entry.SetPrimaryAction(tween);
        graph.InsertChildEntryTo(entry, *graph.GetEntry(0));
    }
    runner->SetEntryContainer(std::move(graph));
    runner->ReInitialize();
    return runner;
}

void BM_RunnerFrame(benchmark::State& state) {
    Player player;
    auto runner = MakeRunner(static_cast<int>(state.range(0)));
    player.Step(1.0f / 60.0f);
    runner->Run();
    benchframes::MeasureFrames(state, player, benchframes::PacingArg(state.range(1)));
    state.counters["tasks"] = static_cast<double>(player.GetWorld().Tasks().RunningCount());
}

void BM_DirectFrame(benchmark::State& state) {
    Player player;
    auto root = GameObject::Create("Stepper");
    auto stepper = root->AddComponent<DirectStepper>();
    for (const auto& tween : MakeTweens(*root, static_cast<int>(state.range(0)))) {
        stepper->tweens.push_back(tween.Get());
    }
    benchframes::MeasureFrames(state, player, benchframes::PacingArg(state.range(1)));
}

void BM_RunAndStop(benchmark::State& state) {
    Player player;
    auto runner = MakeRunner(static_cast<int>(state.range(0)));
    player.Step(1.0f / 60.0f);
    for (auto _ : state) {
        runner->Run();
        runner->Stop();
    }
    state.SetComplexityN(state.range(0));
}

const int registered = [] {
    benchframes::RegisterPacings("BM_RunnerFrame", BM_RunnerFrame, "tweens", 10000);
    benchframes::RegisterPacings("BM_DirectFrame", BM_DirectFrame, "tweens", 10000);
    return 0;
}();
BENCHMARK(BM_RunAndStop)
    ->Arg(1000)
    ->Arg(10000)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMicrosecond);

} // namespace
