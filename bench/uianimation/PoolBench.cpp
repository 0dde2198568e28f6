// The object pool after warm-up: Get then Release (0 allocations), against making a new object
// every time.
#include "bench/common/AllocationCounter.h"
#include "src/uianimation/utility/detail/ObjectPool.h"

#include <benchmark/benchmark.h>
#include <memory>
#include <vector>

namespace {

// Compares a vector taken from a pool with one newly made through a shared pointer, in time and in
// allocations. Both benchmarks add up the allocations counted inside each iteration and report the
// total divided by the iteration count.
void BM_PoolGetRelease(benchmark::State& state) {
    KelvaraUISystem::ObjectPool<std::vector<int>> pool(nullptr,
                                                       [](std::vector<int>& v) { v.clear(); });
    // Leaves one list in the pool before the loop, so the first counted Get can reuse it.
    pool.Release(pool.Get());
    std::uint64_t allocations = 0;
    for (auto _ : state) {
        benchalloc::StartCounting();
        auto list = pool.Get();
        benchmark::DoNotOptimize(list.get());
        pool.Release(std::move(list));
        allocations += benchalloc::StopCounting();
    }
    state.counters["allocs/iteration"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
}

void BM_MakeEachTime(benchmark::State& state) {
    std::uint64_t allocations = 0;
    for (auto _ : state) {
        benchalloc::StartCounting();
        auto list = std::make_shared<std::vector<int>>();
        benchmark::DoNotOptimize(list.get());
        // The list is still alive here; it is released at the end of the pass, after counting
        // stops but within the timed loop.
        allocations += benchalloc::StopCounting();
    }
    state.counters["allocs/iteration"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
}

BENCHMARK(BM_PoolGetRelease);
BENCHMARK(BM_MakeEachTime);

} // namespace
