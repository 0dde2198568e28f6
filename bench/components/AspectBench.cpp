// ForceAspectRatio in a frame: 1,000 cameras held at 16:9, against a baseline behaviour that sets
// the same aspect on a camera it found once. Both report time and heap allocations per frame
// (target: none).
#include "bench/common/FrameMeasure.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Player.h"
#include "platform/engine/render/Camera.h"
#include "src/components/ForceAspectRatio.h"

#include <benchmark/benchmark.h>

namespace {

class CachedAspect : public engine::Behaviour {
protected:
    void Start() override { m_camera = GetComponent<engine::Camera>(); }
    void Update() override { m_camera->SetAspect(16.0f / 9.0f); }

private:
    engine::ObjectPtr<engine::Camera> m_camera;
};

template <class Holder> void BM_AspectFrame(benchmark::State& state) {
    engine::Player player;
    for (int i = 0; i < 1000; ++i) {
        auto go = engine::GameObject::Create("Camera");
        go->AddComponent<engine::Camera>();
        go->AddComponent<Holder>();
    }
    benchframes::MeasureFrames(state, player, benchframes::PacingArg(state.range(0)));
}

BENCHMARK_TEMPLATE(BM_AspectFrame, ForceAspectRatio)
    ->ArgName("paced60")
    ->Arg(0)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BM_AspectFrame, ForceAspectRatio)
    ->ArgName("paced60")
    ->Arg(1)
    ->Iterations(benchframes::kPacedFrames)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BM_AspectFrame, CachedAspect)
    ->ArgName("paced60")
    ->Arg(0)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BM_AspectFrame, CachedAspect)
    ->ArgName("paced60")
    ->Arg(1)
    ->Iterations(benchframes::kPacedFrames)
    ->Unit(benchmark::kMicrosecond);

} // namespace
