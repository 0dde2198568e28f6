// Asset bundle benchmarks, on bundles shaped like the game's (many small text assets, as the Lua
// bundle holds):
// - BM_OpenFromMemory/N: open a bundle of N entries from bytes (reads the archive's directory);
// - BM_LoadByName/N: look up and load one asset by its short name, after the bundle's first load
//   of it (the lookup a bundle request or an asset item makes again and again);
// - BM_LoadAllText/N: open and load every entry as a text asset (the Lua item at start);
// - BM_UnloadBundles/N: unload N bundles of 32 loaded assets each with their objects (target for
//   1,000: under 20 ms), paired in every iteration with its baseline: destroying as many loose
//   assets (N x 33, the bundles' objects and the bundles) one by one, the two in turns.
#include "platform/engine/AssetBundle.h"
#include "platform/engine/Log.h"
#include "platform/engine/Player.h"
#include "platform/engine/assets/TextAsset.h"
#include "platform/io/Bytes.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>
#include <zip.h>

namespace {

// A bundle of `count` Lua-like text entries "lua/module_<i>.lua", 2 KiB each.
io::Bytes MakeBundle(int count) {
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source = zip_source_buffer_create(nullptr, 0, 0, &error);
    zip_source_keep(source);
    zip_t* archive = zip_open_from_source(source, ZIP_TRUNCATE, &error);
    std::vector<std::string> contents;
    contents.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        contents.push_back("-- module " + std::to_string(i) + "\n" + std::string(2048, 'x'));
        const std::string name = "lua/module_" + std::to_string(i) + ".lua";
        zip_file_add(archive, name.c_str(),
                     zip_source_buffer(archive, contents.back().data(), contents.back().size(), 0),
                     ZIP_FL_ENC_RAW);
    }
    zip_close(archive);
    zip_source_open(source);
    zip_source_seek(source, 0, SEEK_END);
    io::Bytes bytes(static_cast<std::size_t>(zip_source_tell(source)));
    zip_source_seek(source, 0, SEEK_SET);
    zip_source_read(source, bytes.data(), bytes.size());
    zip_source_close(source);
    zip_source_free(source);
    return bytes;
}

void BM_OpenFromMemory(benchmark::State& state) {
    engine::Player player;
    const io::Bytes bytes = MakeBundle(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        std::string error;
        auto bundle = engine::AssetBundle::TryLoadFromMemory(bytes, "bench", error);
        benchmark::DoNotOptimize(bundle.Get());
        bundle->Unload(true);
        state.PauseTiming();
        player.Step(0.0f);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenFromMemory)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_LoadByName(benchmark::State& state) {
    engine::Player player;
    const int count = static_cast<int>(state.range(0));
    auto bundle = engine::AssetBundle::LoadFromMemory(MakeBundle(count));
    std::vector<std::string> names;
    for (int i = 0; i < count; ++i) {
        names.push_back("Module_" + std::to_string(i));
        bundle->LoadAsset(names.back());
    }
    std::size_t next = 0;
    for (auto _ : state) {
        auto asset = bundle->LoadAsset<engine::TextAsset>(names[next]);
        benchmark::DoNotOptimize(asset.Get());
        next = (next + 1) % names.size();
    }
}
BENCHMARK(BM_LoadByName)->Arg(100)->Arg(1000)->Unit(benchmark::kNanosecond);

void BM_LoadAllText(benchmark::State& state) {
    engine::Player player;
    const io::Bytes bytes = MakeBundle(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        auto bundle = engine::AssetBundle::LoadFromMemory(bytes);
        auto texts = bundle->LoadAllAssets<engine::TextAsset>();
        benchmark::DoNotOptimize(texts.data());
        bundle->Unload(true);
        state.PauseTiming();
        player.Step(0.0f);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LoadAllText)->Arg(1000)->Unit(benchmark::kMillisecond);

void BM_UnloadBundles(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    engine::Player player;
    const auto count = static_cast<std::size_t>(state.range(0));
    constexpr int kAssets = 32;
    const io::Bytes bytes = MakeBundle(kAssets);
    double baselineSeconds = 0.0;
    std::size_t assets = 0;
    bool baselineFirst = false;
    for (auto _ : state) {
        std::vector<engine::ObjectPtr<engine::AssetBundle>> bundles;
        std::vector<engine::ObjectPtr<engine::Object>> loose;
        for (std::size_t i = 0; i < count; ++i) {
            bundles.push_back(engine::AssetBundle::LoadFromMemory(bytes));
            assets += bundles.back()->LoadAllAssets().size();
            for (int a = 0; a <= kAssets; ++a) {
                loose.push_back(engine::Object::CreateAsset<engine::TextAsset>("loose", "x"));
            }
        }
        auto unload = [&] {
            for (auto& bundle : bundles) {
                bundle->Unload(true);
            }
        };
        auto destroyLoose = [&] {
            for (auto& object : loose) {
                engine::Object::DestroyImmediate(object);
            }
        };
        const auto t0 = Clock::now();
        baselineFirst ? destroyLoose() : unload();
        const auto t1 = Clock::now();
        baselineFirst ? unload() : destroyLoose();
        const auto t2 = Clock::now();
        const double first = std::chrono::duration<double>(t1 - t0).count();
        const double second = std::chrono::duration<double>(t2 - t1).count();
        state.SetIterationTime(baselineFirst ? second : first);
        baselineSeconds += baselineFirst ? first : second;
        baselineFirst = !baselineFirst;
        player.Step(0.0f); // frees what was destroyed
    }
    const auto iterations = static_cast<double>(state.iterations());
    state.counters["baseline_ms"] = baselineSeconds * 1e3 / iterations;
    state.counters["assets"] = static_cast<double>(assets) / iterations;
}
BENCHMARK(BM_UnloadBundles)
    ->Arg(250)
    ->Arg(1000)
    ->UseManualTime()
    ->Iterations(10)
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
