// The measuring loop of the frame benchmarks: a few frames to reach a steady state, then one
// player frame per benchmark iteration, with the heap allocations per frame as a counter.
#pragma once

#include "bench/common/AllocationCounter.h"
#include "platform/engine/Player.h"

#include <benchmark/benchmark.h>
#include <cstdint>

namespace benchframes {

inline void MeasureFrames(benchmark::State& state, engine::Player& player, int warmUpFrames = 3,
                          float frameTime = 1.0f / 60.0f) {
    for (int i = 0; i < warmUpFrames; ++i)
        player.Step(frameTime);
    benchalloc::StartCounting();
    std::int64_t frames = 0;
    for (auto _ : state) {
        player.Step(frameTime);
        ++frames;
    }
    state.counters["allocs/frame"] =
        static_cast<double>(benchalloc::StopCounting()) / static_cast<double>(frames);
}

} // namespace benchframes
