// The on-screen log view: one Log of a 120-character message with 50 lines kept (target under
// 2 us), against a baseline keeping the same lines in a deque and joining them, cutting by bytes;
// and a frame with the view drawing its label (its OnGUI must allocate nothing), against an empty
// frame. The shared main runs the pairs five times, shuffled together.
#include "bench/common/AllocationCounter.h"
#include "bench/common/FrameMeasure.h"
#include "platform/engine/Player.h"
#include "src/launcher/ConsoleToSceen.h"

#include <benchmark/benchmark.h>
#include <deque>
#include <string>

namespace {

const std::string kMessage(120, 'x');

void BM_ConsoleLog(benchmark::State& state) {
    engine::Player player;
    auto console = engine::GameObject::Create("Console")->AddComponent<ConsoleToSceen>();
    console->SetEnabled(false); // only the direct calls below
    for (int i = 0; i < 60; ++i) {
        console->Log(kMessage, "", engine::LogType::Log);
    }
    std::uint64_t allocations = 0;
    for (auto _ : state) {
        benchalloc::StartCounting();
        console->Log(kMessage, "", engine::LogType::Log);
        allocations += benchalloc::StopCounting();
        benchmark::DoNotOptimize(console->LogStr().data());
    }
    state.counters["allocs/call"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
}

void BM_DequeJoinBaseline(benchmark::State& state) {
    std::deque<std::string> lines;
    std::string joined;
    for (auto _ : state) {
        for (std::size_t at = 0; at < kMessage.size(); at += 120) {
            lines.push_back(kMessage.substr(at, 120));
        }
        while (lines.size() > 50) {
            lines.pop_front();
        }
        joined.clear();
        for (std::size_t i = 0; i < lines.size(); ++i) {
            if (i > 0) {
                joined += '\n';
            }
            joined += lines[i];
        }
        benchmark::DoNotOptimize(joined.data());
    }
}

void Frames(benchmark::State& state, bool withConsole) {
    engine::Player player;
    if (withConsole) {
        auto console = engine::GameObject::Create("Console")->AddComponent<ConsoleToSceen>();
        for (int i = 0; i < 60; ++i) {
            console->Log(kMessage, "", engine::LogType::Log);
        }
    }
    benchframes::MeasureFrames(state, player);
}
void BM_FrameWithConsole(benchmark::State& state) {
    Frames(state, true);
}
void BM_EmptyFrame(benchmark::State& state) {
    Frames(state, false);
}

BENCHMARK(BM_ConsoleLog);
BENCHMARK(BM_DequeJoinBaseline);
BENCHMARK(BM_FrameWithConsole);
BENCHMARK(BM_EmptyFrame);

} // namespace
