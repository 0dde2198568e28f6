// The cost of an idle frame, paired with a baseline frame that does only the work that must run:
// - BM_IdleFrame/10000/1000/10000: 10,000 behaviours of which 1,000 override Update, and
//   10,000 tasks in timed waits that are not due; target under 50 us per frame, no allocation;
// - BM_IdleFrame/1000/1000/0: the baseline, the same 1,000 Update hooks alone.
// Each is stepped uncapped (back to back) and at 60 fps (Paced: a frame every 16.7 ms, only the
// frame's own time counted), the way the player runs.
#include "bench/common/AllocationCounter.h"
#include "bench/common/FrameMeasure.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Player.h"

#include <benchmark/benchmark.h>

namespace {

using namespace engine;

class Updating : public Behaviour {
public:
    int ticks = 0;

protected:
    void Update() override { ++ticks; }
};

// Overrides no per-frame hook (only a moment that runs once).
class Quiet : public Behaviour {
protected:
    void Start() override { started = true; }
    bool started = false;
};

Task FarAway() {
    co_await WaitForSeconds(1.0e6f);
}

// Ten behaviours per object, a hundred objects per root; the updating ones spread evenly.
void BuildScene(int behaviours, int updating, int timed) {
    ObjectPtr<GameObject> root;
    ObjectPtr<GameObject> object;
    std::vector<ObjectPtr<Behaviour>> hosts;
    const int every = updating > 0 ? behaviours / updating : behaviours + 1;
    for (int i = 0; i < behaviours; ++i) {
        if (i % 1000 == 0) {
            root = GameObject::Create("Root");
        }
        if (i % 10 == 0) {
            object = GameObject::Create("Object");
            object->GetTransform().SetParent(ObjectPtr<Transform>(&root->GetTransform()));
        }
        if (i % every == 0) {
            hosts.push_back(object->AddComponent<Updating>());
        } else {
            hosts.push_back(object->AddComponent<Quiet>());
        }
    }
    for (int i = 0; i < timed; ++i) {
        hosts[static_cast<std::size_t>(i) % hosts.size()]->StartTask(FarAway());
    }
}

void ReportScene(benchmark::State& state, Player& player) {
    state.counters["updated"] = static_cast<double>(player.GetWorld().Frame().UpdateCount());
    state.counters["timed"] = static_cast<double>(player.GetWorld().Tasks().TimedCount());
}

void BM_IdleFrame(benchmark::State& state) {
    Player player;
    BuildScene(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)),
               static_cast<int>(state.range(2)));
    benchframes::MeasureFrames(state, player);
    ReportScene(state, player);
}
BENCHMARK(BM_IdleFrame)
    ->Args({10000, 1000, 10000})
    ->Args({1000, 1000, 0})
    ->Unit(benchmark::kMicrosecond);

void BM_IdleFramePaced(benchmark::State& state) {
    Player player;
    BuildScene(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)),
               static_cast<int>(state.range(2)));
    benchframes::MeasureFrames(state, player, benchframes::Pacing::Paced60);
    ReportScene(state, player);
}
BENCHMARK(BM_IdleFramePaced)
    ->Args({10000, 1000, 10000})
    ->Args({1000, 1000, 0})
    ->Iterations(benchframes::kPacedFrames)
    ->Unit(benchmark::kMicrosecond);

void BM_CreateAndDestroyObject(benchmark::State& state) {
    Player player;
    for (auto _ : state) {
        auto go = GameObject::Create<Updating>("Temp");
        Object::DestroyImmediate(go);
    }
    player.Step(0.0f);
}
BENCHMARK(BM_CreateAndDestroyObject)->Unit(benchmark::kMicrosecond);

} // namespace
