// The cost of an idle frame: 10,000 behaviours with an empty per-frame hook and 1,000 tasks that
// are waiting (a third each for the next frame, a far timed wait and a condition that stays
// false). Target: under 1 ms per frame, with no allocation per frame once steady.
#include "bench/common/AllocationCounter.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Player.h"

#include <benchmark/benchmark.h>

namespace {

using namespace engine;

class Idle : public Behaviour {
public:
    int ticks = 0;

protected:
    void Update() override { ++ticks; }
};

Task EveryFrame() {
    for (;;) {
        co_await NextFrame();
    }
}
Task FarAway() {
    co_await WaitForSeconds(1.0e9f);
}
Task NeverTrue(const bool* flag) {
    co_await WaitUntil([flag] { return *flag; });
}

void BM_IdleFrame(benchmark::State& state) {
    const int components = static_cast<int>(state.range(0));
    const int tasks = static_cast<int>(state.range(1));
    Player player;
    bool never = false;
    std::vector<ObjectPtr<Idle>> hosts;
    for (int i = 0; i < components; ++i) {
        // Ten behaviours per object, a hundred objects per root.
        static ObjectPtr<GameObject> root;
        static ObjectPtr<GameObject> object;
        if (i % 1000 == 0) {
            root = GameObject::Create("Root");
        }
        if (i % 10 == 0) {
            object = GameObject::Create("Object");
            object->GetTransform().SetParent(ObjectPtr<Transform>(&root->GetTransform()));
        }
        hosts.push_back(object->AddComponent<Idle>());
    }
    for (int i = 0; i < tasks; ++i) {
        Idle& host = *hosts[static_cast<std::size_t>(i) % hosts.size()];
        switch (i % 3) {
        case 0:
            host.StartTask(EveryFrame());
            break;
        case 1:
            host.StartTask(FarAway());
            break;
        default:
            host.StartTask(NeverTrue(&never));
            break;
        }
    }
    for (int i = 0; i < 3; ++i) {
        player.Step(1.0f / 60.0f); // Starts, then steady state
    }
    benchalloc::StartCounting();
    std::int64_t frames = 0;
    for (auto _ : state) {
        player.Step(1.0f / 60.0f);
        ++frames;
    }
    state.counters["allocs/frame"] =
        static_cast<double>(benchalloc::StopCounting()) / static_cast<double>(frames);
    state.counters["tasks"] = static_cast<double>(player.GetWorld().Tasks().RunningCount());
    state.counters["enabled"] = static_cast<double>(player.GetWorld().Frame().EnabledCount());
}
BENCHMARK(BM_IdleFrame)->Args({10000, 1000})->Args({1000, 100})->Unit(benchmark::kMicrosecond);

void BM_CreateAndDestroyObject(benchmark::State& state) {
    Player player;
    for (auto _ : state) {
        auto go = GameObject::Create<Idle>("Temp");
        Object::DestroyImmediate(go);
    }
    player.Step(0.0f);
}
BENCHMARK(BM_CreateAndDestroyObject)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
