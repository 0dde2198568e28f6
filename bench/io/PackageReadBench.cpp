// Reading every entry of one application package (1,000 stored entries of 64 KiB, as bundles
// sit in a package) on I/O pool threads: BM_ReadPackage/4 reads them on four threads, paired in
// every iteration with the baseline, the same reads on a pool of one thread, the two in turns.
// Target: four threads at least 3x the one-thread rate ("speedup").
#include "platform/io/AppPackage.h"
#include "platform/io/IoPool.h"

#include <atomic>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <latch>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>
#include <zip.h>

namespace {

constexpr int kEntries = 1000;
constexpr std::size_t kEntrySize = 64 * 1024;

std::string EntryName(int i) {
    return "assets/bundles/b" + std::to_string(i);
}

// A package of stored (not deflated) entries of random bytes.
std::string MakePackage() {
    const std::string path = (std::filesystem::temp_directory_path() /
                              ("fg_io_bench_" + std::to_string(::getpid()) + ".apk"))
                                 .string();
    int error = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    std::vector<std::vector<std::uint8_t>> contents(kEntries);
    std::mt19937 random(1);
    for (int i = 0; i < kEntries; ++i) {
        auto& bytes = contents[static_cast<std::size_t>(i)];
        bytes.resize(kEntrySize);
        for (auto& b : bytes)
            b = static_cast<std::uint8_t>(random());
        const zip_int64_t index =
            zip_file_add(archive, EntryName(i).c_str(),
                         zip_source_buffer(archive, bytes.data(), bytes.size(), 0), 0);
        zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), ZIP_CM_STORE, 0);
    }
    zip_close(archive);
    return path;
}

// Reads every entry through the pool; the seconds from the first submit to the last read.
double ReadAll(io::IoPool& pool, const io::AppPackage& package,
               const std::vector<std::string>& names) {
    std::latch done(static_cast<std::ptrdiff_t>(names.size()));
    std::atomic<std::size_t> bytes{0};
    const auto begin = std::chrono::steady_clock::now();
    for (const std::string& name : names) {
        pool.Submit([&, name] {
            bytes += package.ReadBytes(name).size();
            done.count_down();
        });
    }
    done.wait();
    const auto end = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(bytes.load());
    return std::chrono::duration<double>(end - begin).count();
}

void BM_ReadPackage(benchmark::State& state) {
    const std::string path = MakePackage();
    const auto package = io::AppPackage::Open(path);
    std::vector<std::string> names;
    for (int i = 0; i < kEntries; ++i)
        names.push_back(EntryName(i));
    io::IoPool single(1);
    io::IoPool pool(static_cast<std::size_t>(state.range(0)));
    ReadAll(single, *package, names); // warm: the page cache and each thread's reader
    ReadAll(pool, *package, names);
    double baselineSeconds = 0.0;
    double measuredSeconds = 0.0;
    bool baselineFirst = false;
    for (auto _ : state) {
        double measured;
        if (baselineFirst) {
            baselineSeconds += ReadAll(single, *package, names);
            measured = ReadAll(pool, *package, names);
        } else {
            measured = ReadAll(pool, *package, names);
            baselineSeconds += ReadAll(single, *package, names);
        }
        measuredSeconds += measured;
        state.SetIterationTime(measured);
        baselineFirst = !baselineFirst;
    }
    const double mib = static_cast<double>(kEntries * kEntrySize) / (1024.0 * 1024.0);
    const auto iterations = static_cast<double>(state.iterations());
    state.counters["MiB/s"] = mib * iterations / measuredSeconds;
    state.counters["baseline_MiB/s"] = mib * iterations / baselineSeconds;
    state.counters["speedup"] = baselineSeconds / measuredSeconds;
    std::remove(path.c_str());
}
BENCHMARK(BM_ReadPackage)->Arg(4)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
