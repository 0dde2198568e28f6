// What a trace record costs its caller. Below the threshold it must be a comparison and nothing
// more (a few nanoseconds); a recorded one formats, stamps the local time and queues, and should
// stay well under a microsecond. Recorded runs drain the queue every 1024 records, so the figure
// includes delivering and freeing the record too.
#include "src/foundation/CTrace.h"

#include <benchmark/benchmark.h>
#include <string>

using namespace UnityGMClient::Network::Utility;

namespace {

void Drain(CTrace& trace) {
    trace.update([](const TraceDateTime&, ETracerLevel, const std::string& context,
                    const std::optional<std::string>&,
                    std::int32_t) { benchmark::DoNotOptimize(context.data()); });
}

void BM_TraceFiltered(benchmark::State& state) {
    CTrace trace;
    trace.Level(ETracerLevel::ERROR);
    int score = 0;
    for (auto _ : state) {
        trace.debug("combo {0} at beat {1}", score, 12.5f);
        benchmark::DoNotOptimize(++score);
    }
    Drain(trace);
}
BENCHMARK(BM_TraceFiltered);

void BM_TraceRecorded(benchmark::State& state) {
    CTrace trace;
    trace.Level(ETracerLevel::DEBUG);
    int score = 0;
    for (auto _ : state) {
        trace.warn("combo {0} at beat {1}", score, 12.5f);
        if ((++score & 1023) == 0) {
            Drain(trace);
        }
    }
    Drain(trace);
}
BENCHMARK(BM_TraceRecorded);

void BM_TraceRecordedThreeArguments(benchmark::State& state) {
    CTrace trace;
    const std::string player = "dancer-0042";
    int score = 0;
    for (auto _ : state) {
        trace.error("{0} missed {1} of {2} steps", player, score, 300);
        if ((++score & 1023) == 0) {
            Drain(trace);
        }
    }
    Drain(trace);
}
BENCHMARK(BM_TraceRecordedThreeArguments);

} // namespace

BENCHMARK_MAIN();
