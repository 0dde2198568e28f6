// The downloader through the real frame loop against a scripted loopback resource server: the
// first-run copy, the check, the bulk download and their failures, local-asset mode, the cache
// clearing and the refusal of server names that would leave the bundle folder.
#include "tests/assets/DownloaderWorld.h"

#include <gtest/gtest.h>

using namespace downloadertest;

TEST(BundleDownloaderRoad, FirstRunCopiesChecksAndDownloads) {
    World world;
    const TwoSets sets;
    world.SetSets(sets);
    Lines log;
    EXPECT_EQ(world.Downloader().CurrentStage(), Stage::Checking); // before any check

    world.Downloader().CheckAsync();
    EXPECT_EQ(world.Downloader().CurrentStage(), Stage::Decompressing); // first step inside
    ASSERT_TRUE(world.RunUntilStage({Stage::CheckSucceed, Stage::CheckFailed})) << log.lines.back();
    ASSERT_EQ(world.Downloader().CurrentStage(), Stage::CheckSucceed)
        << world.Downloader().Message();
    EXPECT_TRUE(world.Downloader().NeedDownload());
    EXPECT_EQ(world.Downloader().NeedDownloadBytes(),
              Served(sets.server[0][2]).size() + Served(sets.server[0][6]).size());
    EXPECT_EQ(world.Downloader().DownloadedBytes(), 0u);
    EXPECT_FLOAT_EQ(world.Downloader().DecompressProcessPercent(), 1.0f);
    EXPECT_FLOAT_EQ(world.Downloader().CheckingProgress(), 1.0f);
    // The server list of the unchanged part was not fetched.
    EXPECT_EQ(world.Hits("main.dat"), 1);
    EXPECT_EQ(world.Hits("art.dat"), 1);
    EXPECT_EQ(world.Hits("music.dat"), 0);
    // Waiting bundles are persisted as "?" / "0"; the version is still the package's.
    EXPECT_EQ(world.Persisted("version.dat"), "1.1.1");
    EXPECT_NE(world.Persisted("main.dat").find("ui/w2,?,0;"), std::string::npos);

    ASSERT_TRUE(world.Downloader().DownloadAsync());
    ASSERT_TRUE(world.RunUntilStage({Stage::DownloadSucceed, Stage::DownloadFailed}));
    EXPECT_EQ(world.Downloader().CurrentStage(), Stage::DownloadSucceed);
    EXPECT_EQ(world.Downloader().Message(), "Download succeed!");
    EXPECT_EQ(world.Downloader().DownloadedBytes(), world.Downloader().NeedDownloadBytes());
    EXPECT_FLOAT_EQ(world.Downloader().DownloadingProgress(), 1.0f);
    EXPECT_EQ(log.Stages(0),
              (std::vector<std::string>{"Decompressing", "DecompressFinished", "Checking",
                                        "CheckSucceed", "Downloading", "DownloadSucceed"}));
    EXPECT_TRUE(log.Has("Decompress, start time: "));
    EXPECT_TRUE(log.Has("All download finished, start time: "));

    // Every bundle byte for byte: downloaded ones as served, the rest as packaged; the one
    // fetched when used is not there and is listed as such.
    for (std::size_t i = 0; i < 3; ++i) {
        for (const Bundle& b : sets.server[i]) {
            if (b.onDemand) {
                EXPECT_FALSE(io::File::Exists(world.Data(b.name)));
            } else {
                EXPECT_EQ(world.Persisted(b.name), b.bytes) << b.name;
            }
        }
    }
    EXPECT_EQ(world.Hits("ui/w2"), 1);
    EXPECT_EQ(world.Hits("ui/new"), 1);
    EXPECT_EQ(world.Hits("ui/w0"), 0);
    EXPECT_EQ(world.Persisted("version.dat"), "2.2.1");
    EXPECT_EQ(world.Persisted("finishedbundles.dat"), "<none>");
    EXPECT_EQ(world.Persisted("art.dat"),
              "art/t0," + HashOf(sets.server[1][0]) + ",1;art/t1," + HashOf(sets.server[1][1]) +
                  ",1;art/t2," + HashOf(sets.server[1][2]) + ",1;art/t3," +
                  HashOf(sets.server[1][3]) + ",1;art/later," + HashOf(sets.server[1][4]) + ",0;");
    EXPECT_EQ(engine::PlayerPrefs::GetString(BundleDownloader::AppVersionKey), "1.0");
}

TEST(BundleDownloaderRoad, NothingToDownloadOnTheNextStart) {
    World world;
    const TwoSets sets;
    world.SetSets(sets, "2.1.1");
    ASSERT_TRUE(world.CheckAndDownload());

    // The next start: same application version and "version.dat" there, so no copy; the server
    // version equals the persisted one, so no list is fetched and nothing is queued.
    Probe::Reset();
    world.StartPlayer();
    Lines log;
    world.Downloader().CheckAsync();
    ASSERT_TRUE(world.RunUntilStage({Stage::CheckSucceed, Stage::CheckFailed}));
    EXPECT_EQ(world.Downloader().CurrentStage(), Stage::CheckSucceed);
    EXPECT_FALSE(world.Downloader().NeedDownload());
    EXPECT_FALSE(world.Downloader().DownloadAsync());
    EXPECT_EQ(world.Downloader().NeedDownloadBytes(), 0u);
    EXPECT_EQ(log.Stages(0), (std::vector<std::string>{"Checking", "CheckSucceed"}));
    EXPECT_EQ(world.Hits("listinfo.dat"), 1);
    EXPECT_EQ(world.Hits("main.dat"), 1);
    EXPECT_EQ(world.Hits("ui/w2"), 1);
    EXPECT_EQ(world.Persisted("version.dat"), "2.1.1");
}

TEST(BundleDownloaderRoad, OneListVersionChangeFetchesThatListOnly) {
    World world;
    const TwoSets sets;
    world.SetSets(sets, "2.1.1");
    ASSERT_TRUE(world.CheckAndDownload());

    Lists newer = sets.server;
    newer[2][1].bytes = "a new song";
    world.SetServer("2.1.2", newer);
    Probe::Reset();
    world.StartPlayer();
    ASSERT_TRUE(world.CheckAndDownload()) << world.Downloader().Message();
    EXPECT_EQ(world.Hits("music.dat"), 1);
    EXPECT_EQ(world.Hits("main.dat"), 1);
    EXPECT_EQ(world.Hits("art.dat"), 0);
    EXPECT_EQ(world.Hits("music/s1"), 1);
    EXPECT_EQ(world.Hits("music/s0"), 0);
    EXPECT_EQ(world.Persisted("music/s1"), "a new song");
    EXPECT_EQ(world.Persisted("version.dat"), "2.1.2");
}

TEST(BundleDownloaderRoad, TwelveWorkersOnFiveBundles) {
    World world;
    world.SetPackage("1.1.1", Base());
    Lists server = Base();
    server[0] = Numbered("b", 5);
    world.SetServer("2.1.1", server);
    Lines log;
    world.Downloader().CheckAsync();
    ASSERT_TRUE(world.RunUntilStage({Stage::CheckSucceed}));
    ASSERT_TRUE(world.Downloader().DownloadAsync());
    // Every worker has made its first step (and five have sent their request) before it returns.
    for (int id = 1; id <= 12; ++id)
        EXPECT_EQ(log.Stages(id), std::vector<std::string>{"Downloading"}) << id;
    EXPECT_EQ(Probe::Queued(), 0u);
    ASSERT_TRUE(world.RunUntilStage({Stage::DownloadSucceed}));
    EXPECT_EQ(log.Count("All download finished"), 1);
    EXPECT_EQ(log.Count("Thread id: 0, stage: DownloadSucceed"), 1);
    for (const Bundle& b : server[0]) {
        EXPECT_EQ(world.Hits(b.name), 1);
        EXPECT_EQ(world.Persisted(b.name), b.bytes);
    }
}

TEST(BundleDownloaderRoad, FaultyAnswersAreRetriedAndNeverKeptAsBundles) {
    World world;
    world.SetPackage("1.1.1", Base());
    Lists server = Base();
    server[0] = Numbered("b", 6, "v1", 4000);
    world.SetServer("2.1.1", server);
    world.SetRule("b0", {e2e::Fault::Truncate, 0, 1000, 1});
    world.SetRule("b1", {e2e::Fault::Drop, 0, 0, 1});
    world.SetRule("b2", {e2e::Fault::Status, 503, 0, 1});
    world.SetRule("b3", {e2e::Fault::Stall, 0, 1500, 1});
    Lines log;
    world.Downloader().CheckAsync();
    ASSERT_TRUE(world.RunUntilStage({Stage::CheckSucceed})) << log.All();
    // A stall is given up after a second of frame time: frames of 0.1 s, 20 ms apart.
    BundleDownloader::TimeOut = 1;
    world.frameSleep = std::chrono::milliseconds(20);
    world.Downloader().DownloadAsync();
    ASSERT_TRUE(world.RunUntilStage({Stage::DownloadSucceed, Stage::DownloadFailed}, 500, 0.1f))
        << log.All();
    EXPECT_EQ(world.Downloader().CurrentStage(), Stage::DownloadSucceed)
        << world.Downloader().Message();
    EXPECT_TRUE(log.Has("Aborted: b3, thread id: ")) << "the stalled answer is aborted";
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(world.Hits("b" + std::to_string(i)), 2) << i;
    EXPECT_EQ(world.Hits("b4"), 1);
    for (const Bundle& b : server[0])
        EXPECT_EQ(world.Persisted(b.name), b.bytes) << b.name;
    // The bytes of failed attempts were given back.
    EXPECT_EQ(world.Downloader().DownloadedBytes(), world.Downloader().NeedDownloadBytes());
}

TEST(BundleDownloaderRoad, BundleThatAlwaysFailsUsesUpTheRestarts) {
    World world;
    world.SetPackage("1.1.1", Base());
    Lists server = Base();
    server[0] = Numbered("b", 3);
    world.SetServer("2.1.1", server);
    world.SetRule("b1", {e2e::Fault::Status, 500, 0, -1});
    BundleDownloader::MaxDownloadThreadsCount = 1;
    Lines log;
    world.Downloader().CheckAsync();
    ASSERT_TRUE(world.RunUntilStage({Stage::CheckSucceed}));
    world.Downloader().DownloadAsync();
    ASSERT_TRUE(world.RunUntilStage({Stage::DownloadFailed}));
    world.RunUntil([] { return false; }, 30); // nothing more happens
    EXPECT_EQ(world.Downloader().CurrentStage(), Stage::DownloadFailed);
    EXPECT_EQ(world.Downloader().Message(), "HTTP/1.1 500 Internal Server Error");
    EXPECT_TRUE(log.Has("All download thread failed."));
    // A failed bundle goes to the end of the queue and each written bundle clears the count: b1
    // fails, b2 is written, then b1 fails three times in a row. A restart shows the stage its new
    // worker recorded, so the log has no Retry.
    EXPECT_EQ(world.Hits("b1"), 4);
    EXPECT_EQ(log.Stages(1), (std::vector<std::string>{"Downloading", "DownloadFailed"}));
    EXPECT_TRUE(world.Downloader().NeedDownload());
    EXPECT_EQ(world.Persisted("b0"), server[0][0].bytes);
    EXPECT_EQ(world.Persisted("b2"), server[0][2].bytes);
    EXPECT_FALSE(io::File::Exists(world.Data("b1")));
    EXPECT_EQ(world.Persisted("finishedbundles.dat"),
              "b0," + HashOf(server[0][0]) + ";b2," + HashOf(server[0][2]) + ";");

    // A second call clears stages and counts and opens a worker with a new id.
    world.SetRule("b1", {e2e::Fault::Status, 500, 0, 0});
    ASSERT_TRUE(world.Downloader().DownloadAsync());
    EXPECT_EQ(log.Stages(2), std::vector<std::string>{"Downloading"});
    ASSERT_TRUE(world.RunUntilStage({Stage::DownloadSucceed}));
    EXPECT_EQ(world.Persisted("b1"), server[0][1].bytes);
}

TEST(BundleDownloaderRoad, EveryWorkerStoppedByAWriteFailureStopsTheDownload) {
    World world;
    world.SetPackage("1.1.1", Base());
    Lists server = Base();
    server[0] = {{"blocked/b", "bytes"}};
    world.SetServer("2.1.1", server);
    world.Downloader().CheckAsync();
    ASSERT_TRUE(world.RunUntilStage({Stage::CheckSucceed}));
    // A file where the bundle's folder must go: the write cannot succeed.
    io::File::WriteAllText(world.Data("blocked"), "not a folder");
    world.Downloader().DownloadAsync();
    ASSERT_TRUE(world.RunUntilStage({Stage::WriteFileFailed}, 600));
    EXPECT_NE(world.Downloader().Message().find("Write bytes failed, path: "), std::string::npos);
    EXPECT_TRUE(world.Downloader().NeedDownload());
}

TEST(BundleDownloaderRoad, MalformedServerDataEndsTheCheck) {
    struct Case {
        const char* name;
        std::function<void(World&)> spoil;
        const char* message; // part of the final message
        bool afterFirstCheck = false;
    };
    const Case cases[] = {
        {"empty version", [](World& w) { w.ServerFile("version.dat", ""); }, "Nothing in version"},
        {"two-part version", [](World& w) { w.ServerFile("version.dat", "2.1"); },
         "fewer than three parts"},
        {"four list sizes", [](World& w) { w.ServerFile("listinfo.dat", "1;2;3;4;"); },
         "listinfo.dat holds 4 entries"},
        // Each check's version request succeeds (clearing the retry count): still bounded.
        {"list sizes failing",
         [](World& w) {
             w.SetRule("listinfo.dat", {e2e::Fault::Status, 500, 0, -1});
         },
         "500"},
        {"empty list", [](World& w) { w.ServerFile("main.dat", ""); }, "netListContent"},
    };
    for (const Case& c : cases) {
        World world;
        world.SetPackage("1.1.1", Base());
        world.SetServer(c.afterFirstCheck ? "1.1.1" : "2.2.1", Base());
        int before = 0;
        if (c.afterFirstCheck) {
            ASSERT_TRUE(world.CheckAndDownload()) << c.name;
            Probe::Reset();
            world.StartPlayer();
            before = world.Hits("version.dat");
        }
        c.spoil(world);
        world.Downloader().CheckAsync();
        ASSERT_TRUE(world.RunUntilStage({Stage::CheckFailed, Stage::CheckSucceed})) << c.name;
        world.RunUntil([] { return false; }, 20);
        EXPECT_EQ(world.Downloader().CurrentStage(), Stage::CheckFailed) << c.name;
        EXPECT_NE(world.Downloader().Message().find(c.message), std::string::npos)
            << c.name << ": " << world.Downloader().Message();
        // The check and two restarts, then no more.
        EXPECT_EQ(world.Hits("version.dat") - before, 3) << c.name;
    }
}

TEST(BundleDownloaderRoad, ServerNameLeavingTheFolderIsRefused) {
    for (const char* bad : {"../escape", "ui/../../escape", "/tmp/escape", "a\\..\\escape",
                            "bgVersion.dat", "bg_loading_1", "BundleCache/3f/1.bundle"}) {
        World world;
        const TwoSets sets;
        world.SetPackage("1.1.1", sets.package);
        Lists server = sets.server;
        server[0].push_back({bad, "never fetched"});
        world.SetServer("2.1.1", server);
        world.Downloader().CheckAsync();
        ASSERT_TRUE(world.RunUntilStage({Stage::CheckFailed, Stage::CheckSucceed})) << bad;
        world.RunUntil([] { return false; }, 20);
        EXPECT_EQ(world.Downloader().CurrentStage(), Stage::CheckFailed) << bad;
        EXPECT_NE(world.Downloader().Message().find(std::string("\"") + bad + "\""),
                  std::string::npos)
            << world.Downloader().Message();
        // Nothing of that list is kept or queued, and no bundle is requested.
        EXPECT_FALSE(world.Downloader().NeedDownload());
        EXPECT_FALSE(world.Downloader().DownloadAsync());
        EXPECT_EQ(world.Hits("ui/new"), 0);
        EXPECT_EQ(world.Persisted("main.dat").find("ui/new"), std::string::npos);
    }
}

TEST(BundleDownloaderRoad, CopyOfAnUnreadableBundleStillEnds) {
    World world;
    const TwoSets sets;
    world.SetPackage("1.1.1", sets.package, {"ui/w4"});
    world.SetServer("1.1.1", sets.package);
    Lines log;
    ASSERT_TRUE(world.CheckAndDownload()) << world.Downloader().Message();
    EXPECT_TRUE(log.Has("Decompress failed, name:ui/w4  error:"));
    EXPECT_EQ(log.Count("Thread id: 0, stage: DecompressFinished"), 1);
    // Listed as not present after the copy: with the lists current it is fetched when used...
    EXPECT_EQ(world.Hits("ui/w4"), 0);
    EXPECT_TRUE(world.Downloader().SingleABNeedDownload("ui/w4"));
    EXPECT_FALSE(world.Downloader().SingleABNeedDownload("ui/w3"));
    EXPECT_NE(world.Persisted("main.dat").find("ui/w4,?,0;"), std::string::npos);

    // ...and the next time its list is fetched, by the bulk download.
    world.SetServer("2.1.1", sets.package);
    Probe::Reset();
    world.StartPlayer();
    ASSERT_TRUE(world.CheckAndDownload()) << world.Downloader().Message();
    EXPECT_EQ(world.Hits("ui/w4"), 1);
    EXPECT_EQ(world.Persisted("ui/w4"), sets.package[0][4].bytes);
    EXPECT_EQ(world.Hits("ui/w3"), 0);
}

TEST(BundleDownloaderRoad, LocalAssetModeOnlyReadsTheLists) {
    World world;
    const TwoSets sets;
    world.SetServer("2.1.1", sets.server);
    GameDefineAot::AssetLoadFromLocal = true;
    Lines log;
    world.Downloader().CheckAsync();
    EXPECT_EQ(world.Downloader().CurrentStage(), Stage::Checking);
    ASSERT_TRUE(world.RunUntilStage({Stage::DownloadSucceed}));
    EXPECT_EQ(world.Downloader().Message(), "Download succeed!");
    EXPECT_FALSE(world.Downloader().NeedDownload());
    EXPECT_EQ(log.Stages(0), std::vector<std::string>{"DownloadSucceed"});
    EXPECT_EQ(world.Hits("version.dat"), 0);
    EXPECT_FALSE(io::Directory::Exists(world.Data("ui")));
    EXPECT_EQ(world.Persisted("main.dat"), "<none>");
    EXPECT_EQ(Probe::StateOf("ui/w0"), Probe::BundleState::NoChange);
    EXPECT_EQ(Probe::StateOf("art/later"), Probe::BundleState::DownloadWhenUse);

    // The last list unreadable: the check says so instead of ending without a stage.
    Probe::Reset();
    world.SetRule("music.dat", {e2e::Fault::Status, 404, 0, -1});
    world.Downloader().CheckAsync();
    ASSERT_TRUE(world.RunUntilStage({Stage::CheckFailed, Stage::DownloadSucceed}));
    world.RunUntil([] { return false; }, 20);
    EXPECT_EQ(world.Downloader().CurrentStage(), Stage::CheckFailed);
    EXPECT_EQ(world.Hits("music.dat"), 1 + 3);
}

TEST(BundleDownloaderRoad, ClearingTheCacheLeadsToANewFirstRunCopy) {
    World world;
    const TwoSets sets;
    world.SetPackage("1.1.1", sets.package);
    world.SetServer("1.1.1", sets.package);
    ASSERT_TRUE(world.CheckAndDownload());
    EXPECT_EQ(BundleDownloader::currentDecompressThreadsCount, 0);

    // Cleared in the middle of a copy: the copy workers are gone, and counted as gone.
    BundleDownloader::ClearAssetBundleCache();
    EXPECT_FALSE(io::Directory::Exists(world.Data("")));
    Lines log;
    world.Downloader().CheckAsync();
    world.Frame();
    world.Frame();
    EXPECT_EQ(world.Downloader().CurrentStage(), Stage::Decompressing);
    BundleDownloader::ClearAssetBundleCache();
    EXPECT_EQ(BundleDownloader::currentDecompressThreadsCount, 0);
    world.RunUntil([] { return false; }, 10);

    world.Downloader().CheckAsync();
    ASSERT_TRUE(world.RunUntilStage({Stage::CheckSucceed}));
    EXPECT_EQ(log.Count("Thread id: 0, stage: DecompressFinished"), 1);
    EXPECT_EQ(BundleDownloader::currentDecompressThreadsCount, 0);
    for (const Bundle& b : sets.package[0])
        EXPECT_EQ(world.Persisted(b.name), b.bytes);
    EXPECT_EQ(world.Persisted("version.dat"), "1.1.1");
}

TEST(BundleDownloaderRoad, LocalVersionAndAProgressWithoutListSizes) {
    World world;
    std::vector<std::string> read;
    auto remember = [&read](const std::string& text) {
        read.push_back(text);
    };
    BundleDownloader::ReadLocalVersion(remember);
    BundleDownloader::ReadLocalVersion(nullptr); // nothing to tell: nothing happens
    ASSERT_TRUE(world.RunUntil([&] { return !read.empty(); }));
    EXPECT_EQ(read.back(), "1.1.1"); // no "version.dat" anywhere

    // List sizes that add up to nothing: the check's fraction counts the lists instead.
    world.SetPackage("1.1.1", Base());
    world.SetServer("2.2.2", Base());
    world.ServerFile("listinfo.dat", "x;;0;");
    world.Downloader().CheckAsync();
    ASSERT_TRUE(world.RunUntilStage({Stage::CheckSucceed}));
    EXPECT_FLOAT_EQ(world.Downloader().CheckingProgress(), 1.0f);

    BundleDownloader::ReadLocalVersion(remember);
    ASSERT_TRUE(world.RunUntil([&] { return read.size() == 2; }));
    EXPECT_EQ(read.back(), "2.2.2");
}
