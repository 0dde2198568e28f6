// The measuring loop of the frame benchmarks: a few frames to reach a steady state, then one
// player frame per benchmark iteration, with the heap allocations per frame as a counter. Paced,
// each measured frame is followed by a sleep to the next 60 fps boundary outside the timing, as
// the player runs (caches go cold between frames); uncapped, frames run back to back.
#pragma once

#include "bench/common/AllocationCounter.h"
#include "platform/engine/Player.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdint>
#include <thread>

namespace benchframes {

enum class Pacing { Uncapped, Paced60 };

// Frames a paced case measures: two seconds at 60 fps (timing paused in the sleeps, the run
// time would otherwise grow with the minimum measured time).
inline constexpr int kPacedFrames = 120;

// A benchmark argument that says the pacing: 0 uncapped, anything else paced at 60 fps.
inline Pacing PacingArg(std::int64_t arg) {
    return arg == 0 ? Pacing::Uncapped : Pacing::Paced60;
}

// Registers a frame benchmark taking (count, pacing) twice: uncapped, and paced at 60 fps for
// kPacedFrames frames.
inline void RegisterPacings(const char* name, void (*measure)(benchmark::State&),
                            const char* countName, std::int64_t count) {
    benchmark::RegisterBenchmark(name, measure)
        ->ArgNames({countName, "paced60"})
        ->Args({count, 0})
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark(name, measure)
        ->ArgNames({countName, "paced60"})
        ->Args({count, 1})
        ->Iterations(kPacedFrames)
        ->Unit(benchmark::kMicrosecond);
}

inline void MeasureFrames(benchmark::State& state, engine::Player& player,
                          Pacing pacing = Pacing::Uncapped, int warmUpFrames = 3,
                          float frameTime = 1.0f / 60.0f) {
    for (int i = 0; i < warmUpFrames; ++i)
        player.Step(frameTime);
    auto next = std::chrono::steady_clock::now();
    std::uint64_t allocations = 0;
    std::int64_t frames = 0;
    for (auto _ : state) {
        benchalloc::StartCounting();
        player.Step(frameTime);
        allocations += benchalloc::StopCounting();
        ++frames;
        if (pacing == Pacing::Paced60) {
            state.PauseTiming();
            next += std::chrono::microseconds(16667);
            std::this_thread::sleep_until(next);
            state.ResumeTiming();
        }
    }
    state.counters["allocs/frame"] =
        static_cast<double>(allocations) / static_cast<double>(frames > 0 ? frames : 1);
}

} // namespace benchframes
