// Cost of the bundle path operations that run for every bundle request and every downloader
// file: the text building alone, the presence test against a real file, and the logged-in rule
// that skips it. "allocs/call" counts heap allocations per call (the result text only, expected 1
// for results beyond the short-string buffer).
#include "bench/common/AllocationCounter.h"
#include "platform/engine/Application.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Player.h"
#include "platform/io/File.h"
#include "src/assets/BundleLoader.h"
#include "src/foundation/GameConfig.h"
#include "src/foundation/GameDefineAot.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

using Common::BundleLoader;

struct Folder {
    Folder() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "fg-pathbench-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            std::abort();
        }
        path = pattern;
        engine::Application::SetPersistentDataPath(path);
        engine::Application::SetPackagePath("/data/app/com.brevalta.floorglow-1/base.apk");
        io::File::WriteAllText(path + "/ui_mainwindow.ab", "x");
    }
    ~Folder() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    std::string path;
};

template <class F> void Run(benchmark::State& state, F&& call) {
    engine::Player player;
    // As in the start scene: the configuration component is there (hot patching on).
    engine::GameObject::Create<GameConfig>("GameConfig");
    Folder folder;
    std::uint64_t allocations = 0;
    std::uint64_t calls = 0;
    for (auto _ : state) {
        benchalloc::StartCounting();
        std::string result = call();
        allocations += benchalloc::StopCounting();
        benchmark::DoNotOptimize(result);
        ++calls;
    }
    state.counters["allocs/call"] = static_cast<double>(allocations) / static_cast<double>(calls);
    GameDefineAot::IsLogined = false;
}

void BM_PersistUrl(benchmark::State& state) {
    Run(state, [] { return BundleLoader::GetAssetBundlePersistUrl("ui_mainwindow.ab"); });
}
BENCHMARK(BM_PersistUrl);

void BM_BundlePathPresent(benchmark::State& state) {
    Run(state, [] { return BundleLoader::GetAssetBundlePath("ui_mainwindow.ab"); });
}
BENCHMARK(BM_BundlePathPresent);

void BM_BundlePathAbsent(benchmark::State& state) {
    Run(state, [] { return BundleLoader::GetAssetBundlePath("ui_missingwindow.ab"); });
}
BENCHMARK(BM_BundlePathAbsent);

void BM_BundlePathLoggedIn(benchmark::State& state) {
    GameDefineAot::IsLogined = true;
    Run(state, [] { return BundleLoader::GetAssetBundlePath("ui_missingwindow.ab"); });
}
BENCHMARK(BM_BundlePathLoggedIn);

} // namespace

BENCHMARK_MAIN();
