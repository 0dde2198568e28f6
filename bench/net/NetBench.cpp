// HTTP client benchmarks:
// - BM_Fetch1000: 1,000 GETs of 64 KiB with 12 in flight, pumped by a busy loop without a player;
// - BM_IdlePump12: one Pump with 12 requests in flight and no data moving, with the heap
//   allocations it makes.
// The server is FG_BENCH_SERVER (a base URL) when set, else one started in this process.
// Timed CLI modes (FrameFetch.h; fetch-vs-curl.sh runs them against one --serve server):
//   fg_net_bench --serve PORTFILE [SECONDS]        the server only
//   fg_net_bench --frame-fetch BASE FPS [ROUNDS]   1,000 × 64 KiB by 12 frame-stepped tasks
//   fg_net_bench --update-get BASE FPS TRIALS      a small GET sent during Update
#include "bench/common/AllocationCounter.h"
#include "bench/net/BenchServer.h"
#include "bench/net/FrameFetch.h"
#include "platform/net/HttpClient.h"
#include "platform/net/HttpRequest.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

std::string ServerBase() {
    static std::unique_ptr<benchserver::Server> local;
    if (const char* url = std::getenv("FG_BENCH_SERVER"); url && *url)
        return url;
    if (!local)
        local = std::make_unique<benchserver::Server>();
    return local->BaseUrl();
}

constexpr int kTotal = 1000;
constexpr int kInFlight = 12;

void BM_Fetch1000(benchmark::State& state) {
    const std::string base = ServerBase();
    std::vector<std::string> urls;
    for (int i = 0; i < kTotal; ++i)
        urls.push_back(base + "/blob/" + std::to_string(i));
    std::uint64_t pumps = 0;
    for (auto _ : state) {
        net::HttpClient client;
        std::vector<std::optional<net::HttpRequest>> slots(kInFlight);
        int next = 0, finished = 0;
        while (finished < kTotal) {
            for (auto& slot : slots) {
                if (slot && slot->IsDone()) {
                    if (slot->Result() != net::RequestResult::Success ||
                        slot->DownloadedBytes() != benchserver::kBlobSize) {
                        state.SkipWithError(("request failed: " + slot->Error()).c_str());
                        return;
                    }
                    slot.reset();
                    ++finished;
                }
                if (!slot && next < kTotal) {
                    slot = net::HttpRequest::Get(urls[static_cast<std::size_t>(next++)]);
                    slot->Send(client);
                }
            }
            client.Pump();
            ++pumps;
        }
    }
    state.counters["pumps_per_run"] =
        benchmark::Counter(static_cast<double>(pumps) / static_cast<double>(state.iterations()));
    state.SetBytesProcessed(state.iterations() * kTotal *
                            static_cast<std::int64_t>(benchserver::kBlobSize));
}
BENCHMARK(BM_Fetch1000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// The stalled requests hold a server thread each until the server stops, so they are made once
// and kept across the runs that the benchmark library makes of this function.
struct IdleSetup {
    net::HttpClient client;
    std::vector<net::HttpRequest> requests;
    std::string error;

    explicit IdleSetup(const std::string& base) {
        for (int i = 0; i < kInFlight; ++i) {
            requests.push_back(net::HttpRequest::Get(base + "/stall"));
            requests.back().Send(client);
        }
        // Until every request has its first byte: from then on nothing moves.
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        for (;;) {
            client.Pump();
            bool all = true;
            for (auto& r : requests)
                all &= r.DownloadedBytes() == 1 && !r.IsDone();
            if (all)
                break;
            if (std::chrono::steady_clock::now() > deadline) {
                error = "the stalled requests did not start";
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        for (int i = 0; i < 100; ++i)
            client.Pump(); // settle
    }
};

void BM_IdlePump12(benchmark::State& state) {
    static IdleSetup setup(ServerBase());
    if (!setup.error.empty()) {
        state.SkipWithError(setup.error.c_str());
        return;
    }
    benchalloc::StartCounting();
    for (auto _ : state)
        setup.client.Pump();
    const auto allocations = benchalloc::StopCounting();
    if (setup.client.ActiveCount() != kInFlight)
        state.SkipWithError("a stalled request ended during the measurement");
    state.counters["allocs_per_pump"] = benchmark::Counter(static_cast<double>(allocations) /
                                                           static_cast<double>(state.iterations()));
}
BENCHMARK(BM_IdlePump12)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    if (argc >= 3 && std::strcmp(argv[1], "--serve") == 0)
        return benchserver::Serve(argv[2], argc >= 4 ? std::atoi(argv[3]) : 600);
    if (argc >= 4 && std::strcmp(argv[1], "--frame-fetch") == 0)
        return framefetch::RunFrameFetch(argv[2], std::atof(argv[3]),
                                         argc >= 5 ? std::max(1, std::atoi(argv[4])) : 1);
    if (argc >= 5 && std::strcmp(argv[1], "--update-get") == 0)
        return framefetch::RunUpdateGet(argv[2], std::atof(argv[3]), std::atoi(argv[4]));
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
