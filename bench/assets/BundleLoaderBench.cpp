// Cost of the bundle loader's hot paths, each paired with a baseline doing the same work by hand
// and interleaved with it in every iteration:
// - 10,000 LoadAssetBundle/DeleteAssetBundle pairs on one loaded path (a holder asks, is answered
//   at once, lets go) against a lower-casing map lookup, a count and the same callback call;
// - the per-frame step with 1,000 held, delivered requests and nothing pending, uncapped and
//   inside a real frame loop paced at 60 fps, against an empty call of the same shape.
// "allocs/pair" and "allocs/step" count heap allocations of the product side.
#include "bench/common/AllocationCounter.h"
#include "platform/base/StringTools.h"
#include "platform/engine/Application.h"
#include "platform/engine/Player.h"
#include "platform/io/File.h"
#include "src/assets/BundleLoader.h"
#include "tests/io/TestFiles.h"
#include "tests/support/TempFolder.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <unordered_map>

namespace {

using Clock = std::chrono::steady_clock;
using Common::AssetRequest;
using Common::BundleLoader;

// A streaming assets folder holding `count` small bundles "bench/b<n>".
struct Bundles {
    explicit Bundles(int count) {
        engine::Application::SetStreamingAssetsPath(folder.Path());
        engine::Application::SetPersistentDataPath(folder / "persistent");
        std::filesystem::create_directories(folder / "bench");
        for (int n = 0; n < count; ++n)
            testfiles::MakeZip(folder / ("bench/b" + std::to_string(n)), {{"note.txt", "bench"}});
    }
    testsupport::TempFolder folder;
};

double Ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}
double Us(Clock::duration d) {
    return std::chrono::duration<double, std::micro>(d).count();
}

void BM_LoadDeletePairs10000(benchmark::State& state) {
    engine::Player player;
    Bundles bundles(1);
    BundleLoader& loader = BundleLoader::Singleton();
    int answered = 0;
    const auto callback = [&answered](const std::shared_ptr<AssetRequest>& r) {
        answered += r ? 1 : 0;
    };
    loader.LoadAssetBundle("Bench/B0", callback, false, false); // the base hold
    loader.Update();

    // Baseline: the same per-pair work by hand.
    std::unordered_map<std::string, int> held{{"bench/b0", 1}};
    std::string key;
    const std::function<void(int)> plain = [&answered](int v) {
        answered += v;
    };

    double productMs = 0, baselineMs = 0;
    std::uint64_t allocations = 0, pairs = 0;
    for (auto _ : state) {
        benchalloc::StartCounting();
        const auto start = Clock::now();
        for (int i = 0; i < 10000; ++i) {
            loader.LoadAssetBundle("Bench/B0", callback, false, false);
            loader.DeleteAssetBundle("Bench/B0");
        }
        const auto productEnd = Clock::now();
        allocations += benchalloc::StopCounting();
        for (int i = 0; i < 10000; ++i) {
            for (int twice = 0; twice < 2; ++twice) {
                key.clear();
                for (char c : std::string_view("Bench/B0"))
                    key.push_back(base::ToLowerAscii(c));
                auto found = held.find(key);
                found->second += twice == 0 ? 1 : -1;
                if (twice == 0)
                    plain(1);
            }
        }
        const auto baselineEnd = Clock::now();
        productMs += Ms(productEnd - start);
        baselineMs += Ms(baselineEnd - productEnd);
        pairs += 10000;
        state.SetIterationTime(std::chrono::duration<double>(productEnd - start).count());
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["product_ms"] = productMs / n;
    state.counters["baseline_ms"] = baselineMs / n;
    state.counters["allocs/pair"] = static_cast<double>(allocations) / static_cast<double>(pairs);
    benchmark::DoNotOptimize(answered);
    loader.DeleteAssetBundle("bench/b0");
    loader.Update();
}
BENCHMARK(BM_LoadDeletePairs10000)->UseManualTime()->Unit(benchmark::kMillisecond);

// 1,000 loaded, delivered requests held across the measured steps.
struct HeldRequests {
    explicit HeldRequests(int count) : bundles(count) {
        for (int n = 0; n < count; ++n)
            loader.LoadAssetBundle("bench/b" + std::to_string(n), {}, false, false);
        loader.Update();
    }
    ~HeldRequests() {
        for (int n = 0; n < 1000; ++n)
            loader.DeleteAssetBundle("bench/b" + std::to_string(n));
        loader.Update();
    }
    Bundles bundles;
    BundleLoader& loader = BundleLoader::Singleton();
};

void BM_LoaderStep1000HeldUncapped(benchmark::State& state) {
    engine::Player player;
    HeldRequests held(1000);
    const std::function<void()> empty = [] {
    };
    double productUs = 0, baselineUs = 0;
    std::uint64_t allocations = 0;
    for (auto _ : state) {
        benchalloc::StartCounting();
        const auto start = Clock::now();
        held.loader.Update();
        const auto productEnd = Clock::now();
        allocations += benchalloc::StopCounting();
        empty();
        const auto baselineEnd = Clock::now();
        productUs += Us(productEnd - start);
        baselineUs += Us(baselineEnd - productEnd);
        state.SetIterationTime(std::chrono::duration<double>(productEnd - start).count());
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["product_us"] = productUs / n;
    state.counters["baseline_us"] = baselineUs / n;
    state.counters["allocs/step"] = static_cast<double>(allocations) / n;
}
BENCHMARK(BM_LoaderStep1000HeldUncapped)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The step as the player runs it: once per frame of a frame loop paced at 60 fps, each frame
// timing the step and the baseline call.
void BM_LoaderStep1000HeldAt60Fps(benchmark::State& state) {
    engine::Player player;
    HeldRequests held(1000);
    const std::function<void()> empty = [] {
    };
    double productUs = 0, baselineUs = 0, worstUs = 0, baselineWorstUs = 0;
    std::uint64_t allocations = 0;
    auto nextFrame = Clock::now();
    for (auto _ : state) {
        nextFrame += std::chrono::microseconds(16667);
        std::this_thread::sleep_until(nextFrame);
        player.Step(1.0f / 60.0f);
        benchalloc::StartCounting();
        const auto start = Clock::now();
        held.loader.Update();
        const auto productEnd = Clock::now();
        allocations += benchalloc::StopCounting();
        empty();
        const auto baselineEnd = Clock::now();
        productUs += Us(productEnd - start);
        baselineUs += Us(baselineEnd - productEnd);
        worstUs = std::max(worstUs, Us(productEnd - start));
        baselineWorstUs = std::max(baselineWorstUs, Us(baselineEnd - productEnd));
        state.SetIterationTime(std::chrono::duration<double>(productEnd - start).count());
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["product_us"] = productUs / n;
    state.counters["baseline_us"] = baselineUs / n;
    state.counters["worst_us"] = worstUs;
    state.counters["baseline_worst_us"] = baselineWorstUs;
    state.counters["allocs/step"] = static_cast<double>(allocations) / n;
}
BENCHMARK(BM_LoaderStep1000HeldAt60Fps)
    ->UseManualTime()
    ->Iterations(120)
    ->Unit(benchmark::kMicrosecond);

} // namespace
