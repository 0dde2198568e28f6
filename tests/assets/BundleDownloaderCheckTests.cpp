// The resource check keeps the catalog true to the disk, through the real frame loop against a
// scripted loopback server: after a cache clearing, at a second check of the same process, after
// a failed update that the server rolls back, over damaged stored lists, with server files that
// end in a line break, with oversized or stalled server answers and in local-asset mode.
#include "tests/assets/DownloaderWorld.h"

#include <gtest/gtest.h>

using namespace downloadertest;

namespace {

// Every bundle of the lists is stored with its bytes and listed present, except those fetched
// when used, which are listed as such.
void ExpectCatalogOf(World& world, const Lists& lists) {
    for (std::size_t i = 0; i < 3; ++i) {
        const std::string stored = world.Persisted(kListNames[i]);
        for (const Bundle& b : lists[i]) {
            const std::string record = b.name + "," + HashOf(b) + (b.onDemand ? ",0;" : ",1;");
            EXPECT_NE(stored.find(record), std::string::npos) << b.name << " in " << stored;
            if (!b.onDemand) {
                EXPECT_EQ(world.Persisted(b.name), b.bytes) << b.name;
            }
        }
    }
}

} // namespace

TEST(BundleDownloaderCheck, AfterAClearingTheCheckStartsFromWhatIsOnDisk) {
    World world;
    const TwoSets sets;
    world.SetSets(sets);
    ASSERT_TRUE(world.CheckAndDownload()) << world.Downloader().Message();

    // The same process: the copy puts the packaged set back, which the server set differs from.
    BundleDownloader::ClearAssetBundleCache();
    ASSERT_TRUE(world.CheckAndDownload()) << world.Downloader().Message();
    ExpectCatalogOf(world, sets.server);
    EXPECT_EQ(world.Hits("ui/new"), 2);
    EXPECT_EQ(world.Persisted("version.dat"), "2.2.1");

    // And a new process finds nothing to repair.
    Probe::Reset();
    world.StartPlayer();
    ASSERT_TRUE(world.CheckAndDownload());
    EXPECT_FALSE(world.Downloader().NeedDownload());
    EXPECT_EQ(world.Hits("ui/new"), 2);
}

TEST(BundleDownloaderCheck, ASecondCheckFetchesEveryChangedList) {
    using Style = BundleDownloader::DownloadStyle;
    for (const Style style : {Style::DownloadPartial, Style::ForceCheckAndDownloadAll}) {
        SCOPED_TRACE(static_cast<int>(style));
        World world;
        const TwoSets sets;
        world.SetSets(sets, "2.1.1");
        ASSERT_TRUE(world.CheckAndDownload());

        // Only list 0 and its version part change; the lists stay in memory in between.
        Lists newer = sets.server;
        newer[0][4].bytes = "ui/w4 changed again";
        world.SetServer("3.1.1", newer);
        world.Downloader().CheckAsync(style);
        ASSERT_TRUE(world.RunUntilStage({Stage::CheckSucceed, Stage::CheckFailed}));
        ASSERT_EQ(world.Downloader().CurrentStage(), Stage::CheckSucceed);
        ASSERT_TRUE(world.Downloader().NeedDownload());
        world.Downloader().DownloadAsync();
        ASSERT_TRUE(world.RunUntilStage({Stage::DownloadSucceed, Stage::DownloadFailed}));
        EXPECT_EQ(world.Hits("main.dat"), 2);
        EXPECT_EQ(world.Persisted("ui/w4"), "ui/w4 changed again");
        EXPECT_EQ(world.Hits("ui/w0"), 0);
        EXPECT_EQ(world.Persisted("version.dat"), "3.1.1");
        if (style == Style::ForceCheckAndDownloadAll) {
            // Every list is fetched, and the bundle fetched when used comes with the rest.
            EXPECT_EQ(world.Hits("art.dat"), 1);
            EXPECT_EQ(world.Persisted("art/later"), "fetched when used");
        } else {
            EXPECT_EQ(world.Hits("art.dat"), 0);
            EXPECT_EQ(world.Persisted("art/later"), "<none>");
        }
    }
}

TEST(BundleDownloaderCheck, AServerGoingBackAfterAFailedUpdateLosesNothing) {
    World world;
    Lists old;
    old[0] = Numbered("ui/w", 4);
    old[1] = {{"art/gone", "removed by the update"}, {"art/kept", "kept"}};
    old[2] = {{"music/s", "music"}};
    world.SetPackage("1.1.1", old);
    world.SetServer("1.1.1", old);
    ASSERT_TRUE(world.CheckAndDownload());

    // The update removes one bundle, changes one and adds one that cannot be fetched.
    Lists update = old;
    update[0][1].bytes = "ui/w1 of the update";
    update[0].push_back({"ui/broken", "never served"});
    update[1].erase(update[1].begin());
    world.SetServer("2.2.2", update);
    world.SetRule("ui/broken", {e2e::Fault::Status, 500, 0, -1});
    world.Downloader().CheckAsync();
    ASSERT_TRUE(world.RunUntilStage({Stage::CheckSucceed}));
    world.Downloader().DownloadAsync();
    ASSERT_TRUE(world.RunUntilStage({Stage::DownloadFailed}));
    EXPECT_EQ(world.Persisted("version.dat"), "1.1.1");
    EXPECT_EQ(world.Persisted("art/gone"), "removed by the update");

    // The server goes back; the next start repairs what the update began.
    world.SetServer("1.1.1", old);
    Probe::Reset();
    world.StartPlayer();
    ASSERT_TRUE(world.CheckAndDownload()) << world.Downloader().Message();
    EXPECT_EQ(world.Downloader().CurrentStage(), Stage::DownloadSucceed);
    ExpectCatalogOf(world, old);
    EXPECT_EQ(world.Persisted("main.dat").find("ui/broken"), std::string::npos);

    // Once a version is written after it, a removed bundle's file goes.
    world.SetServer("2.2.2", update);
    world.SetRule("ui/broken", {e2e::Fault::Status, 500, 0, 0});
    Probe::Reset();
    world.StartPlayer();
    ASSERT_TRUE(world.CheckAndDownload()) << world.Downloader().Message();
    ExpectCatalogOf(world, update);
    EXPECT_EQ(world.Persisted("art/gone"), "<none>");
}

TEST(BundleDownloaderCheck, ADamagedStoredListIsFetchedAgain) {
    struct Case {
        const char* name;
        std::function<std::string(const std::string&)> damage;
    };
    const Case cases[] = {
        // Cut at a record boundary: it still reads, but lacks bundles.
        {"cut",
         [](const std::string& text) {
             return text.substr(0, text.find(';') + 1);
         }},
        {"empty",
         [](const std::string&) {
             return std::string();
         }},
        {"garbage",
         [](const std::string&) {
             return std::string("\x01\x7f\xff garbage, \x02");
         }},
        {"cut in a record",
         [](const std::string& text) {
             return text.substr(0, 20);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World world;
        const TwoSets sets;
        world.SetSets(sets);
        ASSERT_TRUE(world.CheckAndDownload());
        io::File::WriteAllText(world.Data("main.dat"), c.damage(world.Persisted("main.dat")));

        Probe::Reset();
        world.StartPlayer();
        Lines log;
        ASSERT_TRUE(world.CheckAndDownload()) << world.Downloader().Message();
        EXPECT_TRUE(log.Has("Damaged stored file, read as missing: main.dat"));
        EXPECT_EQ(world.Hits("main.dat"), 2);
        EXPECT_EQ(world.Hits("art.dat"), 1);
        ExpectCatalogOf(world, sets.server);
        // A start after that trusts the list it wrote.
        Probe::Reset();
        world.StartPlayer();
        ASSERT_TRUE(world.CheckAndDownload());
        EXPECT_EQ(world.Hits("main.dat"), 2);
    }
}

TEST(BundleDownloaderCheck, ALineBreakAfterTheLastRecordIsNoEntry) {
    World world;
    const TwoSets sets;
    world.SetSets(sets);
    for (std::size_t i = 0; i < 3; ++i)
        world.ServerFile(kListNames[i], ListText(sets.server[i]) + "\r\n");
    world.ServerFile("listinfo.dat", "100;100;100;\n");
    ASSERT_TRUE(world.CheckAndDownload()) << world.Downloader().Message();
    ExpectCatalogOf(world, sets.server);
    EXPECT_EQ(world.Persisted("version.dat"), "2.2.1");
}

TEST(BundleDownloaderCheck, OversizedServerTextsEndTheCheckInBoundedLines) {
    struct Case {
        const char* file;
        std::string text;
    };
    const std::string big(200 * 1024, '7');
    const Case cases[] = {
        {"version.dat", big},
        {"listinfo.dat", big + ";"},
        {"main.dat", "a" + big + ",h,1,1;"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        World world;
        const TwoSets sets;
        world.SetSets(sets);
        world.ServerFile(c.file, c.text);
        BundleDownloader::MaxListBytes = 64 * 1024;
        Lines log;
        world.Downloader().CheckAsync();
        ASSERT_TRUE(world.RunUntilStage({Stage::CheckFailed, Stage::CheckSucceed}));
        world.RunUntil([] { return false; }, 20);
        EXPECT_EQ(world.Downloader().CurrentStage(), Stage::CheckFailed);
        EXPECT_NE(world.Downloader().Message().find("exceeds the limit"), std::string::npos)
            << world.Downloader().Message();
        for (const std::string& line : log.lines)
            EXPECT_LT(line.size(), 8192u) << line.substr(0, 100);
    }
}

TEST(BundleDownloaderCheck, AStalledVersionOrListSizesAnswerIsAbortedAndRetried) {
    for (const char* file : {"version.dat", "listinfo.dat"}) {
        SCOPED_TRACE(file);
        World world;
        const TwoSets sets;
        world.SetSets(sets);
        world.ServerFile(file, std::string(file) == "version.dat"
                                   ? "2.2.1" + std::string(50, ' ')
                                   : "100;100;100;" + std::string(50, ' '));
        world.SetRule(file, {e2e::Fault::Stall, 0, 20, 1});
        // A second of frame time without new bytes: frames of 0.1 s, 20 ms apart.
        BundleDownloader::TimeOut = 1;
        world.frameSleep = std::chrono::milliseconds(20);
        world.Downloader().CheckAsync();
        ASSERT_TRUE(world.RunUntilStage({Stage::CheckSucceed, Stage::CheckFailed}, 600, 0.1f));
        EXPECT_EQ(world.Downloader().CurrentStage(), Stage::CheckSucceed)
            << world.Downloader().Message();
        EXPECT_EQ(world.Hits(file), 2);
        world.Server().Release();
    }
}

TEST(BundleDownloaderCheck, LocalAssetModeFailsOnAnyFailingList) {
    for (std::size_t failing = 0; failing < 3; ++failing) {
        SCOPED_TRACE(kListNames[failing]);
        World world;
        const TwoSets sets;
        world.SetServer("2.1.1", sets.server);
        world.SetRule(kListNames[failing], {e2e::Fault::Status, 404, 0, -1});
        GameDefineAot::AssetLoadFromLocal = true;
        Lines log;
        world.Downloader().CheckAsync();
        ASSERT_TRUE(world.RunUntilStage({Stage::CheckFailed, Stage::DownloadSucceed}));
        world.RunUntil([] { return false; }, 20);
        EXPECT_EQ(world.Downloader().CurrentStage(), Stage::CheckFailed);
        EXPECT_FALSE(log.Has("Download succeed!"));
    }
}

TEST(BundleDownloaderCheck, AnUnreadablePackagedVersionIsNotWritten) {
    World world;
    Lists lists;
    lists[0] = {{"base/m", "main bundle"}};
    world.SetServer("1.1.1", lists);
    // A package without its "version.dat".
    std::vector<std::pair<std::string, std::string>> entries;
    for (std::size_t i = 0; i < 3; ++i)
        entries.emplace_back("assets/" + kListNames[i], ListText(lists[i]));
    entries.emplace_back("assets/base/m", Served(lists[0][0]));
    testfiles::MakeZip(engine::Application::PackagePath(), entries);

    world.Downloader().CheckAsync();
    ASSERT_TRUE(world.RunUntilStage({Stage::WriteFileFailed, Stage::CheckSucceed}));
    EXPECT_EQ(world.Downloader().CurrentStage(), Stage::WriteFileFailed);
    EXPECT_NE(world.Downloader().Message().find("Get streaming version failed"), std::string::npos);
    EXPECT_EQ(world.Persisted("version.dat"), "<none>");
    EXPECT_EQ(world.Hits("version.dat"), 0);
}
