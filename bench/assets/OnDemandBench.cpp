// Timed runs of the on-demand download against the bulk download of the same bundles in the same
// run, paired and interleaved: 100 bundles of 64 KiB on a loopback server, asked at once through
// the bundle loader (each request fetches its bundle on demand first, then opens it) against the
// bulk download of the same files by the downloader's 12 workers. Uncapped frames, and at 60 fps
// (where the on-demand side starts at most one download per frame, so 100 frames is its floor).
// Usage: fg_ondemand_bench
#include "bench/assets/BundleFolderServer.h"
#include "bench/common/Samples.h"
#include "platform/engine/Application.h"
#include "platform/engine/Log.h"
#include "platform/engine/Player.h"
#include "platform/engine/assets/Resources.h"
#include "platform/io/File.h"
#include "src/assets/BundleDownloader.h"
#include "src/assets/BundleLoader.h"
#include "tests/assets/DownloaderProbe.h"
#include "tests/foundation/StartScene.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/TempFolder.h"

#include <chrono>
#include <cstdio>
#include <curl/curl.h>
#include <fmt/format.h>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <random>
#include <thread>
#include <zip.h>

namespace {

using Common::AssetRequest;
using Common::BundleDownloader;
using Common::BundleLoader;
using Probe = Common::BundleDownloaderProbe;
using Stage = BundleDownloader::Stage;
using Clock = std::chrono::steady_clock;

// Prints, uncapped and then at 60 fps, the median time and frame count of two ways to fetch the
// same bundles. World keeps the bundle bytes, the served folder and the player. Bulk and OnDemand
// each call SetKind to write the lists, Start to bring up a player against them, Frames to drive
// the work and Stop to tear it down, in that order. The clock starts only after Start, so setup
// and resource check stay out of the figures. A failed download ends the program with 1 and never
// enters a median.
constexpr int kBundles = 100;

double Ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

// The bytes of a bundle: one stored entry of 64 KiB of random bytes.
std::string BundleBytes(const std::string& scratch, std::uint32_t seed) {
    // Seeded with the bundle's index, so a bundle has the same payload in each run of the program.
    std::mt19937 random(seed);
    std::string payload(64 * 1024, '\0');
    for (char& c : payload)
        c = static_cast<char>(random() & 0xff);
    int error = 0;
    zip_t* archive = zip_open(scratch.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    // The last argument 0 leaves the buffer with the caller: libzip reads payload only in
    // zip_close, so it must live until then.
    zip_source_t* source = zip_source_buffer(archive, payload.data(), payload.size(), 0);
    const zip_int64_t index = zip_file_add(archive, "payload.bytes", source, ZIP_FL_ENC_RAW);
    // Stored rather than deflated, so no decompression cost enters the timing and each file is 64
    // KiB plus the zip headers.
    zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), ZIP_CM_STORE, 0);
    // The archive is written to disk here, so reading the file back must come after it.
    zip_close(archive);
    return io::File::ReadAllText(scratch);
}

// Served files and bundle bytes last for the whole program; the player and the persistent folder
// are replaced for each run.
class World {
public:
    World() {
        engine::Application::SetVersion("1.0");
        for (int i = 0; i < kBundles; ++i) {
            // Zero-padded to three digits: od/000 to od/099.
            names.push_back(fmt::format("od/{:03}", i));
            // One scratch file serves all bundles, since each call truncates it and returns its
            // bytes before the next.
            bytes.push_back(BundleBytes(m_root / "scratch", static_cast<std::uint32_t>(i)));
            File(names.back(), bytes.back());
        }
        File("s", "small");
        File("art.dat", "s,h,5,1;");
        File("music.dat", "s,h,5,1;");
        File("version.dat", "2.1.1");
        // The package: nothing of the 100 bundles.
        int error = 0;
        const std::string package = m_root / "package.apk";
        zip_t* archive = zip_open(package.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
        // The strings are handed to libzip without a copy, so this array must outlive zip_close
        // below. main.dat is empty, so the package lists none of the bundles, and its version
        // 1.1.1 differs from the served 2.1.1.
        const std::pair<const char*, std::string> entries[] = {{"assets/version.dat", "1.1.1"},
                                                               {"assets/main.dat", ""},
                                                               {"assets/art.dat", "s,h,5,1;"},
                                                               {"assets/music.dat", "s,h,5,1;"},
                                                               {"assets/s", "small"}};
        for (const auto& [name, content] : entries) {
            zip_file_add(archive, name,
                         zip_source_buffer(archive, content.data(), content.size(), 0),
                         ZIP_FL_ENC_RAW);
        }
        zip_close(archive);
    }

    // The server's main list, its bundles fetched when used ("0") or in bulk ("1").
    void SetKind(bool onDemand) {
        // Bundle 7 gives "od/007,h7,<size>,0;" on demand and the same with 1 in bulk. The size is
        // that of the whole zip, not of the 64 KiB payload.
        std::string list;
        for (int i = 0; i < kBundles; ++i)
            list += fmt::format("{},h{},{},{};", names[i], i, bytes[i].size(), onDemand ? 0 : 1);
        File("main.dat", list);
        // Written from the same string as main.dat, so the length stated here matches it; change
        // the two together.
        File("listinfo.dat", fmt::format("{};8;8;", list.size()));
    }

    // A fresh player, downloader and persistent folder, with its resource check done.
    void Start() {
        // Does nothing on the first run. Later the old player goes before the downloader is reset,
        // the same order as in Stop.
        m_player.reset();
        Probe::Reset();
        // Folders run data0, data1 and so on, never reused, so bundles saved by an earlier run
        // can't shorten this one. Both paths are set before the player is created.
        engine::Application::SetPersistentDataPath(m_root / fmt::format("data{}", m_run++));
        engine::Application::SetPackagePath(m_root / "package.apk");
        m_player.emplace();
        testscene::LoadStartScene(*m_player, R"({"m_packageEnum": 2})");
        BundleDownloader::Singleton().CheckAsync();
        // The result is dropped and the frames are uncapped even in a 60 fps run, as the check is
        // not part of the measurement.
        Frames([] { return BundleDownloader::Singleton().CurrentStage() == Stage::CheckSucceed; },
               0);
    }
    void Stop() {
        m_player.reset();
        Probe::Reset();
    }

    struct Run {
        double wallMs = 0;
        int frames = 0;
    };
    // Frames (uncapped, or paced at fps) until done(), each with both per-frame steps.
    Run Frames(const std::function<bool()>& done, double fps) {
        // done is tested before each frame, so a condition that already holds gives 0 frames.
        // There is no time limit: done must also turn true on failure where the caller wants to
        // report it.
        const auto t0 = Clock::now();
        auto next = t0;
        auto last = t0;
        const auto period = std::chrono::duration_cast<Clock::duration>(
            std::chrono::duration<double>(fps > 0 ? 1.0 / fps : 0.0));
        Run run;
        while (!done()) {
            if (fps > 0) {
                // Boundaries are counted from t0 and not from the last wake-up, so one late frame
                // doesn't shift the rest; once behind, sleep_until returns at once. At 60 fps, 100
                // frames take at least about 1,667 ms.
                next += period;
                std::this_thread::sleep_until(next);
            }
            const auto begin = Clock::now();
            // The first uncapped frame begins almost at t0, so its measured step is close to 0;
            // the floor of 0.1 ms keeps the step positive.
            const float dt = std::max(
                1e-4f, static_cast<float>(std::chrono::duration<double>(begin - last).count()));
            last = begin;
            m_player->Step(dt);
            // The downloader is updated before the loader, so the loader runs on the downloader's
            // state of this same frame.
            BundleDownloader::Singleton().Update();
            BundleLoader::Singleton().Update();
            ++run.frames;
        }
        run.wallMs = Ms(Clock::now() - t0);
        return run;
    }

    std::vector<std::string> names;
    std::vector<std::string> bytes;

private:
    void File(const std::string& name, const std::string& content) { m_server.File(name, content); }

    testsupport::TempFolder m_root;
    // Built from m_root, so it must stay declared after it; destruction runs in reverse, player
    // first and folder last.
    assetsbench::BundleFolderServer m_server{m_root};
    std::optional<engine::Player> m_player;
    int m_run = 0;
};

World::Run Bulk(World& world, double fps) {
    world.SetKind(false);
    world.Start();
    BundleDownloader& d = BundleDownloader::Singleton();
    // Taken before DownloadAsync, so the time spent in the call itself counts; Frames starts its
    // own clock later, hence wallMs is overwritten below.
    const auto t0 = Clock::now();
    d.DownloadAsync();
    World::Run run = world.Frames(
        [&] {
            const Stage s = d.CurrentStage();
            // The two failure stages end the loop as well, so that the error can be printed
            // instead of waiting on.
            return s == Stage::DownloadSucceed || s == Stage::DownloadFailed ||
                   s == Stage::WriteFileFailed;
        },
        fps);
    run.wallMs = Ms(Clock::now() - t0);
    if (d.CurrentStage() != Stage::DownloadSucceed) {
        std::fprintf(stderr, "bulk download failed: %s\n", d.Message().c_str());
        std::exit(1);
    }
    world.Stop();
    return run;
}

World::Run OnDemand(World& world, double fps) {
    world.SetKind(true);
    world.Start();
    BundleLoader& loader = BundleLoader::Singleton();
    int answered = 0, loaded = 0;
    const auto t0 = Clock::now();
    // All requests are made before the first frame, within the timed span.
    for (const std::string& name : world.names) {
        loader.LoadAssetBundle(
            name,
            [&](const std::shared_ptr<AssetRequest>& request) {
                // Counts failures too, so the wait ends when each request has been answered;
                // loaded tells afterwards how many really gave a bundle. The lambda refers to
                // locals, which holds because the function waits for all answers before it
                // returns.
                ++answered;
                loaded += request && request->Bundle() ? 1 : 0;
            },
            false, false);
    }
    World::Run run = world.Frames([&] { return answered == kBundles; }, fps);
    run.wallMs = Ms(Clock::now() - t0);
    if (loaded != kBundles) {
        std::fprintf(stderr, "on-demand loads failed: %d of %d\n", kBundles - loaded, kBundles);
        std::exit(1);
    }
    // Releasing the bundles comes after wallMs is taken, so it isn't timed.
    for (const std::string& name : world.names)
        loader.DeleteAssetBundle(name);
    // No frame follows the deletes, so the loader gets its update by hand before the player goes.
    loader.Update();
    world.Stop();
    return run;
}

} // namespace

int main() {
    // Done before World starts the server and before any download, since libcurl's global setup
    // should precede its other use.
    curl_global_init(CURL_GLOBAL_DEFAULT);
    engine::Log::SetEchoToStderr(false);
    World world;
    for (double fps : {0.0, 60.0}) {
        std::vector<double> bulk, onDemand;
        std::vector<double> bulkFrames, onDemandFrames;
        const int runs = fps > 0 ? 2 : 5;
        for (int r = 0; r < runs; ++r) {
            const auto b = Bulk(world, fps);
            const auto o = OnDemand(world, fps);
            bulk.push_back(b.wallMs);
            onDemand.push_back(o.wallMs);
            bulkFrames.push_back(b.frames);
            onDemandFrames.push_back(o.frames);
        }
        // Percentile truncates its index: 5 runs give the third value (0.5 * 4 = 2), 2 runs the
        // lesser one (0.5 * 1 becomes 0).
        const double bulkMs = benchstats::Percentile(bulk, 0.5);
        const double onDemandMs = benchstats::Percentile(onDemand, 0.5);
        std::printf("%d x 64 KiB, %s (median of %d, interleaved)\n", kBundles,
                    fps > 0 ? "60 fps" : "uncapped frames", runs);
        std::printf("  bulk download, 12 workers           : %8.1f ms, %4.0f frames\n", bulkMs,
                    benchstats::Percentile(bulkFrames, 0.5));
        std::printf("  on demand through the bundle loader : %8.1f ms, %4.0f frames (ratio %.2f, "
                    "target <= 1.30)\n",
                    onDemandMs, benchstats::Percentile(onDemandFrames, 0.5), onDemandMs / bulkMs);
    }
    return 0;
}
