// The player process killed (SIGKILL) at random moments of a bulk download, then started again on
// the same persistent folder: the second start fetches no bundle that the first one had booked
// (server hits counted per bundle), and ends with every bundle byte for byte as served and the
// three lists and "version.dat" agreeing with the server. FLOORGLOW_RESUME_TRIALS sets the number
// of trials (default 10; scripts/soak-resume runs many more).
#include "platform/base/StringTools.h"
#include "platform/io/File.h"
#include "tests/e2e/ChildProcess.h"
#include "tests/e2e/E2eSupport.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <map>
#include <random>
#include <set>
#include <thread>

namespace {

const std::string kBundleFolder = "/v1/AssetBundle/Android/";
const std::string kListNames[] = {"main.dat", "art.dat", "music.dat"};

// Starts the player, waits until its output shows `marker`, waits `delay` more and kills it.
// Returns false when the marker never came (the output is in `output`).
bool KillAfter(const std::vector<std::string>& argv, const std::string& marker,
               std::chrono::milliseconds delay, std::string& output) {
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0)
        return false;
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(fds[1], STDOUT_FILENO);
        ::dup2(fds[1], STDERR_FILENO);
        std::vector<char*> args;
        for (const std::string& a : argv)
            args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        ::execv(args[0], args.data());
        ::_exit(127);
    }
    ::close(fds[1]);
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    std::optional<std::chrono::steady_clock::time_point> killAt;
    char buffer[4096];
    bool seen = false;
    for (;;) {
        const auto now = std::chrono::steady_clock::now();
        if (now > limit || (killAt && now >= *killAt))
            break;
        pollfd fd{fds[0], POLLIN, 0};
        if (::poll(&fd, 1, 1) <= 0)
            continue;
        const ssize_t n = ::read(fds[0], buffer, sizeof buffer);
        if (n <= 0)
            break;
        output.append(buffer, static_cast<std::size_t>(n));
        if (!seen && output.find(marker) != std::string::npos) {
            seen = true;
            killAt = std::chrono::steady_clock::now() + delay;
        }
    }
    ::kill(pid, SIGKILL);
    ::close(fds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    return seen;
}

// name -> (hash, flag) of a persisted list, or name -> (hash, "") of the journal.
std::map<std::string, std::pair<std::string, std::string>> Records(const std::string& path) {
    std::map<std::string, std::pair<std::string, std::string>> out;
    if (!io::File::Exists(path))
        return out;
    const std::string text = io::File::ReadAllText(path);
    for (std::string_view record : base::SplitNonEmpty(text, ';')) {
        const auto f = base::SplitNonEmpty(record, ',');
        out[std::string(f.at(0))] = {std::string(f.at(1)), f.size() > 2 ? std::string(f[2]) : ""};
    }
    return out;
}

struct ServerEntry {
    std::string hash;
    bool onDemand;
};

} // namespace

TEST(AssetResume, KilledBulkDownloadResumesWithoutFetchingBookedBundles) {
    int trials = 10;
    if (const char* text = std::getenv("FLOORGLOW_RESUME_TRIALS"))
        trials = std::max(1, std::atoi(text));

    testfiles::TempFolder folder;
    e2e::ScriptedServer server(folder / "c/server");
    server.Start();
    sample::ContentOptions options;
    options.outDir = folder / "c";
    options.gameLogicImage = FLOORGLOW_SAMPLE_IMAGE;
    options.serverUrl = server.Url();
    // Few packaged bundles (a short copy), many new ones on the server (a long bulk download).
    options.assetRoad.windows = 10;
    options.assetRoad.changedWindows = 0;
    options.assetRoad.textures = 240;
    options.assetRoad.packagedTextures = 0;
    options.assetRoad.onDemandTextures = 10;
    options.assetRoad.songs = 4;
    const sample::ContentLayout layout = sample::BuildContent(options);
    const std::string serverFolder = layout.serverDir + kBundleFolder;

    std::map<std::string, ServerEntry> served; // every listed bundle
    for (const std::string& list : kListNames) {
        const std::string text = io::File::ReadAllText(serverFolder + list);
        for (std::string_view record : base::SplitNonEmpty(text, ';')) {
            const auto f = base::SplitNonEmpty(record, ',');
            served[std::string(f.at(0))] = {std::string(f.at(1)), f.at(3) == "0"};
        }
    }
    const std::string serverVersion = io::File::ReadAllText(serverFolder + "version.dat");

    std::mt19937 random(std::random_device{}());
    std::uniform_int_distribution<int> delayMs(0, 700);
    int partial = 0;
    for (int trial = 0; trial < trials; ++trial) {
        SCOPED_TRACE("trial " + std::to_string(trial));
        const std::string data = folder / ("data" + std::to_string(trial));
        const std::vector<std::string> args = {FLOORGLOW_PLAYER_EXE,
                                               "--scene",
                                               layout.scenePath,
                                               "--resources",
                                               layout.resourcesDir,
                                               "--package",
                                               layout.packagePath,
                                               "--data",
                                               data,
                                               "--until-quit"};
        std::string output;
        const auto delay = std::chrono::milliseconds(delayMs(random));
        ASSERT_TRUE(KillAfter(args, "GameCore: asset road, Downloading", delay, output)) << output;

        // What the killed process left booked: journalled, or listed present.
        std::set<std::string> booked;
        for (const auto& [name, record] : Records(data + "/finishedbundles.dat"))
            booked.insert(name);
        for (const std::string& list : kListNames) {
            for (const auto& [name, record] : Records(data + "/" + list)) {
                if (record.second == "1")
                    booked.insert(name);
            }
        }
        std::map<std::string, int> hitsBefore;
        int toFetch = 0;
        for (const auto& [name, entry] : served) {
            hitsBefore[name] = server.Hits(kBundleFolder + name);
            toFetch += !entry.onDemand && hitsBefore[name] > 0 && !booked.count(name) ? 1 : 0;
        }
        partial += toFetch > 0 && !booked.empty() ? 1 : 0;

        const auto run = e2e::RunChild(args);
        ASSERT_EQ(run.exitCode, 0) << run.output;
        for (const auto& [name, entry] : served) {
            const int fetched = server.Hits(kBundleFolder + name) - hitsBefore[name];
            if (booked.count(name)) {
                EXPECT_EQ(fetched, 0) << name << " was booked, yet fetched again";
            }
            if (entry.onDemand) {
                EXPECT_FALSE(io::File::Exists(data + "/" + name)) << name;
            } else {
                ASSERT_TRUE(io::File::Exists(data + "/" + name)) << name;
                EXPECT_EQ(io::File::ReadAllText(data + "/" + name),
                          io::File::ReadAllText(serverFolder + name))
                    << name;
            }
        }
        EXPECT_EQ(io::File::ReadAllText(data + "/version.dat"), serverVersion);
        EXPECT_FALSE(io::File::Exists(data + "/finishedbundles.dat"));
        std::size_t listed = 0;
        for (const std::string& list : kListNames) {
            for (const auto& [name, record] : Records(data + "/" + list)) {
                ++listed;
                ASSERT_TRUE(served.count(name)) << name;
                EXPECT_EQ(record.first, served[name].hash) << name;
                EXPECT_EQ(record.second, served[name].onDemand ? "0" : "1") << name;
            }
        }
        EXPECT_EQ(listed, served.size());
    }
    // Most kills land in the middle of the download; at least one must have for the test to
    // mean anything.
    EXPECT_GT(partial, 0);
    RecordProperty("trials_killed_mid_download", partial);
    std::printf("AssetResume: %d of %d kills landed in the middle of the download\n", partial,
                trials);
}
