// Timed runs of the asset bundle downloader, the first two against baselines doing the same work
// in the same run, paired and interleaved:
//   1. bulk download of 1,000 bundles of 64 KiB from a loopback server, 12 workers, through the
//      real frame loop, uncapped and at 60 fps, against `curl --parallel --parallel-max 12` of the
//      same URLs (curl writing each bundle to a file in a folder beside the downloader's) and
//      against the frame-bound floor of the worker design (ceil(1000 / 12) frames);
//      with the main thread's time per frame;
//   2. first-run copy of 1,000 packaged bundles of 100 KB out of a stored package zip into an
//      empty folder, against `unzip -o` of the same entries;
//   3. (no baseline) MarkBundles plus WriteAllListFile on lists of 10,000 and 100,000 entries: time
//   and peak
//      memory (the 10x step shows whether anything grows faster than the lists);
//   4. (no baseline) the check that a fetched body is a bundle (run on the I/O pool before its
//      write), per bundle of the bulk download.
// The served bundles are real asset bundles: a stored zip entry of random bytes each.
// Usage: fg_downloader_bench [--quick]   (needs the curl and unzip tools; the files go below
// TMPDIR, so TMPDIR=/dev/shm measures on tmpfs and a folder on a disk measures the flushes)
#include "bench/assets/BundleFolderServer.h"
#include "bench/common/Samples.h"
#include "platform/engine/Application.h"
#include "platform/engine/Log.h"
#include "platform/engine/Player.h"
#include "platform/engine/assets/Resources.h"
#include "platform/io/File.h"
#include "tests/assets/DownloaderProbe.h"
#include "tests/foundation/StartScene.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/TempFolder.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <curl/curl.h>
#include <fmt/format.h>
#include <linux/magic.h>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <random>
#include <sys/resource.h>
#include <sys/vfs.h>
#include <thread>
#include <zip.h>

namespace {

using Common::BundleDownloader;
using Probe = Common::BundleDownloaderProbe;
using Stage = BundleDownloader::Stage;
using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

double Median(const std::vector<double>& values) {
    return benchstats::Percentile(values, 0.5);
}

std::string RandomBytes(std::size_t size, std::uint32_t seed) {
    std::mt19937 random(seed);
    std::string bytes(size, '\0');
    for (char& c : bytes)
        c = static_cast<char>(random() & 0xff);
    return bytes;
}

void WriteFile(const std::string& path, const std::string& bytes) {
    io::Directory::Create(io::ParentFolder(path));
    io::File::WriteAllText(path, bytes);
}

// A package zip whose entries are stored, not compressed, as bundles in an .apk are.
void WriteStoredZip(const std::string& path,
                    const std::vector<std::pair<std::string, std::string>>& entries) {
    int error = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    for (const auto& [name, bytes] : entries) {
        zip_source_t* source = zip_source_buffer(archive, bytes.data(), bytes.size(), 0);
        const zip_int64_t index = zip_file_add(archive, name.c_str(), source, ZIP_FL_ENC_RAW);
        zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), ZIP_CM_STORE, 0);
    }
    zip_close(archive);
}

// A bundle as the server keeps it: one stored entry holding content.
std::string StoredBundle(const std::string& folder, const std::string& content) {
    const std::string path = folder + "/bundle.zip";
    WriteStoredZip(path, {{"content.bytes", content}});
    const io::Bytes bytes = io::File::ReadAllBytes(path);
    return std::string(bytes.begin(), bytes.end());
}

std::string ListText(const std::vector<std::string>& names, const std::vector<std::string>& bytes) {
    std::string text;
    for (std::size_t i = 0; i < names.size(); ++i)
        text += fmt::format("{},h{},{},1;", names[i], i, bytes[i].size());
    return text;
}

// The engine and the resource server answering the bundle folder's files from memory.
class Bench {
public:
    Bench() { engine::Application::SetVersion("1.0"); }

    std::string Root(const std::string& name) const { return m_root / name; }
    std::string BundleUrl(const std::string& name) const { return m_server.BundleUrl(name); }
    void ServerFile(const std::string& name, const std::string& bytes) {
        m_server.File(name, bytes);
    }

    // A fresh player, downloader and persistent folder.
    void Start(const std::string& data, const std::string& package) {
        m_player.reset();
        Probe::Reset();
        engine::Application::SetPersistentDataPath(data);
        engine::Application::SetPackagePath(package);
        m_player.emplace();
        testscene::LoadStartScene(*m_player, R"({"m_packageEnum": 2})");
    }
    void Stop() {
        m_player.reset();
        Probe::Reset();
    }

    struct Run {
        double wallMs = 0;
        int frames = 0;
        double meanFrameMs = 0; // main-thread time per frame
        double maxFrameMs = 0;
        double p99FrameMs = 0;
    };
    // Frames (uncapped, or paced at fps) from start() until the stage is one of `ends`.
    Run Frames(const std::function<void()>& start, std::initializer_list<Stage> ends, double fps) {
        BundleDownloader& d = BundleDownloader::Singleton();
        std::vector<double> frameMs;
        const auto t0 = Clock::now();
        auto next = t0;
        const auto period = std::chrono::duration_cast<Clock::duration>(
            std::chrono::duration<double>(fps > 0 ? 1.0 / fps : 0.0));
        auto last = t0;
        start();
        frameMs.push_back(Ms(Clock::now() - t0));
        for (;;) {
            if (std::find(ends.begin(), ends.end(), d.CurrentStage()) != ends.end())
                break;
            if (fps > 0) {
                next += period;
                std::this_thread::sleep_until(next);
            }
            const auto begin = Clock::now();
            // The frame's real time: a floor above it would make the downloader's stall timers,
            // counted in frame time, run faster than the clock over thousands of short frames.
            const float dt =
                static_cast<float>(std::chrono::duration<double>(begin - last).count());
            last = begin;
            m_player->Step(dt);
            d.Update();
            frameMs.push_back(Ms(Clock::now() - begin));
        }
        Run run;
        run.wallMs = Ms(Clock::now() - t0);
        run.frames = static_cast<int>(frameMs.size());
        run.meanFrameMs = benchstats::Mean(frameMs);
        run.maxFrameMs = benchstats::Percentile(frameMs, 1.0);
        run.p99FrameMs = benchstats::Percentile(frameMs, 0.99);
        return run;
    }
    void UntilStage(std::initializer_list<Stage> ends) {
        Frames([] {}, ends, 0);
    }

private:
    testsupport::TempFolder m_root;
    assetsbench::BundleFolderServer m_server{m_root};
    std::optional<engine::Player> m_player;
};

double TimedCommand(const std::string& command) {
    const auto t0 = Clock::now();
    if (std::system(command.c_str()) != 0) {
        std::fprintf(stderr, "failed: %s\n", command.c_str());
        std::exit(1);
    }
    return Ms(Clock::now() - t0);
}

// What kind of file system the bench writes to: a disk's pays for every flush, tmpfs does not.
const char* FileSystemName(const std::string& path) {
    struct statfs info {};
    if (::statfs(path.c_str(), &info) != 0)
        return "unknown file system";
    return info.f_type == TMPFS_MAGIC ? "tmpfs" : "disk file system";
}

long PeakRssKb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// 3. MarkBundles and WriteAllListFile on big lists (first: the peak memory is the process's).
void CatalogBench(Bench& bench, int entries) {
    std::string net, persisted;
    for (int i = 0; i < entries; ++i) {
        const std::string name = fmt::format("bundles/group{:03}/bundle_{:06}", i % 500, i);
        net += fmt::format("{},{:032x},{},{};", name, i * 2654435761u, 65536 + i % 1000,
                           i % 10 == 0 ? "0" : "1");
        // A quarter changed, a tenth waiting ("?"), the rest current.
        const bool changed = i % 4 == 0;
        persisted += fmt::format(
            "{},{},{};", name,
            i % 10 == 5 ? std::string("?") : fmt::format("{:032x}", changed ? i : i * 2654435761u),
            i % 10 == 5 ? "0" : "1");
    }
    bench.Start(bench.Root(fmt::format("catalog{}", entries)), bench.Root("none.apk"));
    io::Directory::Create(bench.Root(fmt::format("catalog{}", entries)));
    const long rssBefore = PeakRssKb();
    const auto t0 = Clock::now();
    Probe::BundleMap map;
    Probe::BundleList list = Probe::Mark(net, persisted, map, {});
    const auto t1 = Clock::now();
    Probe::SetList(0, std::move(list));
    Probe::SetList(1, {});
    Probe::SetList(2, {});
    map = {};
    const auto t2 = Clock::now();
    const auto ticket = Probe::WriteAllLists();
    const auto t3 = Clock::now();
    while (!Common::CatalogWriter::IsDone(ticket))
        std::this_thread::sleep_for(std::chrono::microseconds(100));
    const auto t4 = Clock::now();
    // Once more, as every later full write runs (the text builder has its size by then).
    const auto t5 = Clock::now();
    const auto again = Probe::WriteAllLists();
    const auto t6 = Clock::now();
    while (!Common::CatalogWriter::IsDone(again))
        std::this_thread::sleep_for(std::chrono::microseconds(100));
    std::printf(
        "  %7d entries: MarkBundles %7.1f ms, WriteAllListFile %6.1f ms on the frame (%.1f ms the "
        "next time) + %6.1f ms on the I/O pool, peak memory +%ld KiB (lists %zu KiB of text)\n",
        entries, Ms(t1 - t0), Ms(t3 - t2), Ms(t6 - t5), Ms(t4 - t3), PeakRssKb() - rssBefore,
        (net.size() + persisted.size()) / 1024);
    bench.Stop();
}

} // namespace

int main(int argc, char** argv) {
    const bool quick = argc > 1 && std::string(argv[1]) == "--quick";
    curl_global_init(CURL_GLOBAL_DEFAULT);
    engine::Log::SetEchoToStderr(false);
    Bench bench;

    std::printf("MarkBundles + WriteAllListFile\n");
    CatalogBench(bench, 10000);
    CatalogBench(bench, 100000);

    // 1. Bulk download: 1,000 bundles of 64 KiB on the server, new against the package.
    const int count = quick ? 200 : 1000;
    std::vector<std::string> names, bytes;
    for (int i = 0; i < count; ++i) {
        names.push_back(fmt::format("b/{:04}", i));
        bytes.push_back(
            StoredBundle(bench.Root(""), RandomBytes(64 * 1024, static_cast<std::uint32_t>(i))));
        bench.ServerFile(names.back(), bytes.back());
    }
    std::uint64_t listed = 0;
    for (const std::string& b : bytes)
        listed += b.size();
    const std::string small = "s,h,5,1;";
    bench.ServerFile("s", "small");
    const std::string mainList = ListText(names, bytes);
    bench.ServerFile("main.dat", mainList);
    bench.ServerFile("art.dat", small);
    bench.ServerFile("music.dat", small);
    bench.ServerFile("version.dat", "2.1.1");
    bench.ServerFile("listinfo.dat", fmt::format("{};8;8;", mainList.size()));
    WriteStoredZip(bench.Root("bulk.apk"), {{"assets/version.dat", "1.1.1"},
                                            {"assets/main.dat", ""},
                                            {"assets/art.dat", small},
                                            {"assets/music.dat", small},
                                            {"assets/s", "small"}});
    // curl writes every bundle to a file of its own in a fresh folder beside the downloader's
    // (same file system, same layout), so both sides pay for the same file writes.
    auto curlConfig = [&](int run) {
        std::string config;
        for (const std::string& name : names) {
            config += fmt::format("url = \"{}\"\noutput = \"{}\"\n", bench.BundleUrl(name),
                                  bench.Root(fmt::format("curl{}/{}", run, name)));
        }
        const std::string path = bench.Root(fmt::format("urls{}.cfg", run));
        WriteFile(path, config);
        return "curl --parallel --parallel-max 12 --create-dirs --noproxy '*' -sS "
               "--no-progress-meter --fail -K " +
               path;
    };

    int trial = 0;
    auto download = [&](double fps) {
        bench.Start(bench.Root(fmt::format("bulk{}", trial++)), bench.Root("bulk.apk"));
        BundleDownloader& d = BundleDownloader::Singleton();
        d.CheckAsync();
        bench.UntilStage({Stage::CheckSucceed, Stage::CheckFailed});
        if (d.CurrentStage() != Stage::CheckSucceed || d.NeedDownloadBytes() != listed) {
            std::fprintf(stderr, "check failed: %s\n", d.Message().c_str());
            std::exit(1);
        }
        auto run = bench.Frames(
            [&] { d.DownloadAsync(); },
            {Stage::DownloadSucceed, Stage::DownloadFailed, Stage::WriteFileFailed}, fps);
        if (d.CurrentStage() != Stage::DownloadSucceed) {
            std::fprintf(stderr, "download failed: %s\n", d.Message().c_str());
            std::exit(1);
        }
        bench.Stop();
        return run;
    };
    std::vector<double> ours, theirs, ourFrame;
    Bench::Run worst;
    // Pairs alternate which side goes first, so that neither always finds the other's dirty
    // pages still being written back.
    const int pairs = 5;
    for (int r = 0; r < pairs; ++r) {
        if (r % 2 == 1)
            theirs.push_back(TimedCommand(curlConfig(r)));
        const auto run = download(0);
        ours.push_back(run.wallMs);
        ourFrame.push_back(run.meanFrameMs);
        if (r % 2 == 0)
            theirs.push_back(TimedCommand(curlConfig(r)));
        std::printf("  pair %d: downloader %7.1f ms, curl %7.1f ms (ratio %.2f)\n", r, ours.back(),
                    theirs.back(), ours.back() / theirs.back());
    }
    std::printf("\nBulk download, %d x 64 KiB, 12 workers, uncapped frames, files written to %s "
                "(%s; median of %d, paired with curl)\n",
                count, bench.Root("").c_str(), FileSystemName(bench.Root("")), pairs);
    std::printf("  curl --parallel-max 12 : %8.1f ms\n", Median(theirs));
    std::printf("  downloader             : %8.1f ms  (ratio %.2f, target <= 1.20)\n", Median(ours),
                Median(ours) / Median(theirs));
    std::printf("  main thread per frame  : %8.1f us mean\n", Median(ourFrame) * 1000.0);

    const int floor = (count + 11) / 12;
    for (int r = 0; r < 2; ++r) {
        const auto run = download(60);
        std::printf(
            "  at 60 fps: %5d frames (floor %d, ratio %.2f, target <= 1.20), %7.1f ms; main "
            "thread per frame %.3f ms mean, %.3f ms p99, %.3f ms max\n",
            run.frames, floor, static_cast<double>(run.frames) / floor, run.wallMs, run.meanFrameMs,
            run.p99FrameMs, run.maxFrameMs);
    }

    // 4. The bundle check on the bodies of the bulk download, one after the other on this thread.
    {
        std::vector<io::Bytes> bodies;
        for (const std::string& b : bytes)
            bodies.emplace_back(b.begin(), b.end());
        std::vector<double> perBundleUs;
        for (int r = 0; r < 3; ++r) {
            const auto t0 = Clock::now();
            for (const io::Bytes& body : bodies) {
                if (!Probe::BundleCheck(body).empty()) {
                    std::fprintf(stderr, "bundle check refused a bundle\n");
                    return 1;
                }
            }
            perBundleUs.push_back(Ms(Clock::now() - t0) * 1000.0 / static_cast<double>(count));
        }
        std::printf("  bundle check (on the I/O pool, before each write): %.1f us per 64 KiB "
                    "bundle, %.1f ms for all %d (median of 3; the copy of the body it opens "
                    "included)\n",
                    Median(perBundleUs), Median(perBundleUs) * count / 1000.0, count);
    }

    // 2. First-run copy: 1,000 packaged bundles of 100 KB out of a stored zip.
    std::vector<std::pair<std::string, std::string>> entries;
    std::vector<std::string> copyNames, copyBytes;
    for (int i = 0; i < count; ++i) {
        copyNames.push_back(fmt::format("c/{:04}", i));
        copyBytes.push_back(RandomBytes(100 * 1000, static_cast<std::uint32_t>(i + 7)));
    }
    entries.push_back({"assets/version.dat", "2.1.1"});
    entries.push_back({"assets/main.dat", ListText(copyNames, copyBytes)});
    entries.push_back({"assets/art.dat", small});
    entries.push_back({"assets/music.dat", small});
    entries.push_back({"assets/s", "small"});
    for (int i = 0; i < count; ++i)
        entries.push_back({"assets/" + copyNames[i], copyBytes[i]});
    WriteStoredZip(bench.Root("copy.apk"), entries);
    std::vector<double> copyOurs, copyUnzip;
    for (int r = 0; r < 3; ++r) {
        bench.Start(bench.Root(fmt::format("copy{}", r)), bench.Root("copy.apk"));
        BundleDownloader& d = BundleDownloader::Singleton();
        const auto run =
            bench.Frames([&] { d.CheckAsync(); },
                         {Stage::DecompressFinished, Stage::WriteFileFailed, Stage::Checking}, 0);
        if (!io::File::Exists(bench.Root(fmt::format("copy{}/c/{:04}", r, count - 1)))) {
            std::fprintf(stderr, "copy failed: %s\n", d.Message().c_str());
            return 1;
        }
        copyOurs.push_back(run.wallMs);
        bench.UntilStage({Stage::CheckSucceed, Stage::CheckFailed});
        bench.Stop();
        copyUnzip.push_back(TimedCommand(fmt::format("unzip -o -q {} -d {}", bench.Root("copy.apk"),
                                                     bench.Root(fmt::format("unzip{}", r)))));
    }
    std::printf(
        "\nFirst-run copy, %d x 100 KB from a stored zip (median of 3, paired with unzip)\n",
        count);
    std::printf("  unzip -o   : %8.1f ms\n", Median(copyUnzip));
    std::printf("  downloader : %8.1f ms  (ratio %.2f, target <= 1.50; every file flushed to disk "
                "before its rename)\n",
                Median(copyOurs), Median(copyOurs) / Median(copyUnzip));
    return 0;
}
