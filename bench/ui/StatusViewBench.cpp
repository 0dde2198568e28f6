// The per-frame cost of the terminal status view: one Update over a UI of N objects (a label on
// every third, a progress bar among them) when nothing changed since the last frame, and when
// the bar moves every frame. Target: under 0.1 ms per frame for 1,000 objects, with no allocation
// per frame once steady.
#include "bench/common/AllocationCounter.h"
#include "platform/engine/Player.h"
#include "platform/ui/LoadingStatusView.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIProgressBar.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <string>

namespace {

using namespace engine;
using namespace ui;

void BM_StatusUpdate(benchmark::State& state) {
    const int objects = static_cast<int>(state.range(0));
    const bool moving = state.range(1) != 0;
    Player player;
    ObjectPtr<UISlider> slider;
    ObjectPtr<GameObject> parent = GameObject::Create("UI Root");
    for (int i = 0; i < objects; ++i) {
        auto object = GameObject::Create("Widget");
        object->GetTransform().SetParent(ObjectPtr<Transform>(&parent->GetTransform()));
        if (i % 3 == 0) {
            object->AddComponent<UILabel>()->SetText(i % 2 == 0 ? "" : "正在检查资源是否是最新");
        }
        if (i == objects / 2) {
            slider = object->AddComponent<UISlider>();
        }
        if (i % 10 == 9) {
            parent = object; // some depth
        }
    }
    std::FILE* sink = std::fopen("/dev/null", "w");
    LoadingStatusView::Options options;
    options.out = sink;
    options.forcePlainLines = true;
    LoadingStatusView view(options);
    view.Update();
    float value = 0.0f;
    std::uint64_t allocations = 0;
    for (auto _ : state) {
        if (moving) {
            value = value >= 1.0f ? 0.0f : value + 0.001f;
            slider->SetValue(value);
        }
        benchalloc::StartCounting();
        view.Update();
        allocations += benchalloc::StopCounting();
    }
    state.counters["allocs/frame"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
    std::fclose(sink);
}

BENCHMARK(BM_StatusUpdate)->Args({1000, 0})->Args({1000, 1})->Args({10000, 0});

} // namespace

BENCHMARK_MAIN();
