// The on-demand download through the frame loop: asks merged while queued, at most twelve
// running jobs, booking a finished bundle, unlisted and refused paths, failures and jobs whose
// task is stopped with the host.
#include "platform/base/Errors.h"
#include "src/assets/AssetRequest.h"
#include "src/assets/BundleLoader.h"
#include "tests/assets/DownloaderWorld.h"

#include <gtest/gtest.h>

using namespace downloadertest;

namespace {

// Collects what a download reports through its callback. The callback holds a pointer to this
// object, so an Outcome must stay at its address and outlive every job that was given its
// callback. Counting the calls lets a test tell a missing report from a repeated one.
struct Outcome {
    int calls = 0;
    bool succeed = false;
    std::string error;
    BundleDownloader::FinishedCallback Callback() {
        return [this](bool ok, const std::string& text) {
            ++calls;
            succeed = ok;
            error = text;
        };
    }
};

// A world whose check has run: list 1 holds `onDemand` bundles fetched when used.
struct OnDemandWorld : World {
    // Packages the lists before the on-demand bundles are added, so those bundles exist only on
    // the server. Going from 1.1.1 to 1.2.1 changes just the second part of the version, which
    // makes the check fetch list 1 alone.
    explicit OnDemandWorld(int onDemand = 3) {
        Lists lists;
        lists[0] = {{"base/m", "main bundle"}};
        lists[1] = {{"base/a", "art bundle"}};
        lists[2] = {{"base/s", "music bundle"}};
        SetPackage("1.1.1", lists);
        for (Bundle b : Numbered("later/b", onDemand)) {
            b.onDemand = true;
            // Appended after "base/a", so "later/bN" sits at index N + 1 of list 1: "later/b0" is
            // server[1][1].
            lists[1].push_back(b);
        }
        server = lists;
        SetServer("1.2.1", lists);
        CheckAndDownload();
    }
    Lists server;
};

} // namespace

TEST(BundleDownloaderSingle, TwoAsksWhileQueuedShareOneDownload) {
    OnDemandWorld world;
    // The stage is not DownloadSucceed, because bundles fetched when used are not queued for the
    // bulk download and nothing else differs from the package.
    ASSERT_EQ(world.Downloader().CurrentStage(), Stage::CheckSucceed);
    EXPECT_TRUE(world.Downloader().SingleABNeedDownload("later/b0"));
    EXPECT_FALSE(world.Downloader().SingleABNeedDownload("base/a"));
    EXPECT_FALSE(world.Downloader().SingleABNeedDownload("not/listed"));

    Outcome first, second;
    // No frame runs between the three asks, so the job is still queued when the later ones arrive
    // and they join it. The null callback is accepted too and adds no job.
    world.Downloader().DownloadSingleAB("later/b0", first.Callback());
    world.Downloader().DownloadSingleAB("later/b0", second.Callback());
    world.Downloader().DownloadSingleAB("later/b0", nullptr);
    EXPECT_EQ(Probe::QueuedJobs(), 1u);
    EXPECT_TRUE(world.Downloader().SingleABNeedDownload("later/b0"));
    ASSERT_TRUE(world.RunUntil([&] { return first.calls > 0; }));
    // A few more frames, so that a second report to either callback would show in the counts
    // below.
    world.RunUntil([] { return false; }, 5);
    EXPECT_EQ(first.calls, 1);
    EXPECT_EQ(second.calls, 1);
    EXPECT_TRUE(first.succeed && second.succeed);
    EXPECT_EQ(world.Hits("later/b0"), 1);
    EXPECT_EQ(Probe::RunningJobs(), 0u);
    // Written, booked present, journalled.
    EXPECT_EQ(world.Persisted("later/b0"), world.server[1][1].bytes);
    EXPECT_EQ(Probe::StateOf("later/b0"), Probe::BundleState::NoChange);
    EXPECT_FALSE(world.Downloader().SingleABNeedDownload("later/b0"));
    // One journal entry, although three asks were made.
    EXPECT_EQ(world.Persisted("finishedbundles.dat"),
              "later/b0," + HashOf(world.server[1][1]) + ";");
}

TEST(BundleDownloaderSingle, AtMostTwelveRunAndOneStartsPerStep) {
    OnDemandWorld world(13);
    for (int i = 0; i < 13; ++i)
        world.SetRule("later/b" + std::to_string(i), {e2e::Fault::Stall, 0, 1, 1});
    // Sized once, before any callback is taken: growing the vector later would move the elements
    // the callbacks point to.
    std::vector<Outcome> outcomes(13);
    for (int i = 0; i < 13; ++i)
        world.Downloader().DownloadSingleAB("later/b" + std::to_string(i), outcomes[i].Callback());
    // Thirteen asks are waiting, but a frame starts one job, so one runs after this frame. Twenty
    // more frames would be enough for all thirteen, yet the count stops at 12 and one ask stays
    // queued.
    world.Frame();
    EXPECT_EQ(Probe::RunningJobs(), 1u);
    world.RunUntil([] { return false; }, 20);
    EXPECT_EQ(Probe::RunningJobs(), 12u);
    EXPECT_EQ(Probe::QueuedJobs(), 1u);
    // A running job may not have reached the server yet, so the stalled answers are released only
    // once all twelve are held there.
    world.RunUntil([&] { return world.Server().Stalled() == 12; });
    world.Server().Release();
    // The thirteenth ask can finish only after one of the twelve has ended and freed its place.
    ASSERT_TRUE(world.RunUntil([&] {
        for (const Outcome& o : outcomes) {
            if (o.calls == 0)
                return false;
        }
        return true;
    }));
    for (int i = 0; i < 13; ++i) {
        EXPECT_EQ(outcomes[i].calls, 1) << i;
        EXPECT_TRUE(outcomes[i].succeed) << outcomes[i].error;
    }
    EXPECT_EQ(Probe::RunningJobs(), 0u);
}

TEST(BundleDownloaderSingle, UnlistedRefusedAndFailedAsks) {
    OnDemandWorld world;
    Lines log;
    struct Case {
        std::string path;
        const char* error; // part of the reported error
        bool requested;    // whether the server saw it
    };
    // An unlisted path is still requested and fails on the server's answer or when the result is
    // booked; a path that leaves the folder is refused before a request. Both kinds report through
    // the callback.
    const Case cases[] = {
        {"not/listed", "404", true},
        // Looked up as asked, fetched lower-cased: counts as unlisted, so it is not kept.
        {"/Later/B1", "bundle is null url:", true},
        {"../escape", "Refused bundle path", false},
        {"later/../../escape", "Refused bundle path", false},
    };
    for (const Case& c : cases) {
        Outcome outcome;
        world.Downloader().DownloadSingleAB(c.path, outcome.Callback());
        ASSERT_TRUE(world.RunUntil([&] { return outcome.calls > 0; })) << c.path;
        EXPECT_FALSE(outcome.succeed) << c.path;
        EXPECT_NE(outcome.error.find(c.error), std::string::npos)
            << c.path << ": " << outcome.error;
    }
    EXPECT_TRUE(log.Has("bundle is null url:"));
    EXPECT_EQ(world.Hits("not/listed"), 1);
    EXPECT_EQ(world.Hits("later/b1"), 1);
    EXPECT_FALSE(io::File::Exists(world.Data("later/b1")));
    EXPECT_EQ(Probe::StateOf("later/b1"), Probe::BundleState::DownloadWhenUse);
    // An empty path throws straight from the call instead of being reported through a callback.
    EXPECT_THROW(world.Downloader().DownloadSingleAB("", nullptr), engine::ArgumentException);

    // A failed download changes nothing; the next ask makes a new job.
    world.SetRule("later/b2", {e2e::Fault::Status, 500, 0, 1});
    // The rule spoils one answer only. The first ask still fails, which shows that a single
    // download is not retried by the downloader itself; asking again is up to the caller.
    Outcome failed, again;
    world.Downloader().DownloadSingleAB("later/b2", failed.Callback());
    ASSERT_TRUE(world.RunUntil([&] { return failed.calls > 0; }));
    EXPECT_FALSE(failed.succeed);
    EXPECT_EQ(Probe::StateOf("later/b2"), Probe::BundleState::DownloadWhenUse);
    EXPECT_TRUE(world.Downloader().SingleABNeedDownload("later/b2"));
    world.Downloader().DownloadSingleAB("later/b2", again.Callback());
    ASSERT_TRUE(world.RunUntil([&] { return again.calls > 0; }));
    EXPECT_TRUE(again.succeed) << again.error;
    EXPECT_EQ(Probe::RunningJobs(), 0u);
}

TEST(BundleDownloaderSingle, JobStoppedWithTheHostStillReports) {
    OnDemandWorld world;
    world.SetRule("later/b0", {e2e::Fault::Stall, 0, 1, 1});
    Outcome outcome;
    world.Downloader().DownloadSingleAB("later/b0", outcome.Callback());
    // The clearing must hit a job that is waiting for its answer, so the test first waits until
    // the server holds that answer.
    world.RunUntil([&] { return world.Server().Stalled() == 1; });
    ASSERT_EQ(Probe::RunningJobs(), 1u);
    BundleDownloader::ClearAssetBundleCache();
    // The job is counted as gone as soon as the clearing returns; the report to its callback is
    // checked after one more frame.
    EXPECT_EQ(Probe::RunningJobs(), 0u);
    world.Frame();
    EXPECT_EQ(outcome.calls, 1);
    EXPECT_FALSE(outcome.succeed);
    EXPECT_EQ(outcome.error, "Download stopped");
    world.Server().Release();
}

TEST(BundleDownloaderSingle, AStoredCopyTheLoaderDeletesIsNoLongerBookedPresent) {
    OnDemandWorld world;
    Outcome fetched;
    world.Downloader().DownloadSingleAB("later/b0", fetched.Callback());
    ASSERT_TRUE(world.RunUntil([&] { return fetched.calls > 0; }));
    ASSERT_TRUE(fetched.succeed) << fetched.error;

    // The stored copy is damaged later, and fetching it again fails.
    io::File::WriteAllText(world.Data("later/b0"), "damaged");
    // The last number of a rule is how many answers it spoils: 1 for the first only, -1 for all of
    // them, 0 for none. With -1 the loader's own retries fail as well, so it cannot replace the
    // damaged copy.
    world.SetRule("later/b0", {e2e::Fault::Status, 500, 0, -1});
    Common::BundleLoader& loader = Common::BundleLoader::Singleton();
    bool answered = false;
    loader.LoadAssetBundle(
        "later/b0", [&](const std::shared_ptr<Common::AssetRequest>&) { answered = true; }, false,
        false);
    // Frames drive the downloader but not the loader, so the condition itself steps the loader on
    // every pass.
    ASSERT_TRUE(world.RunUntil([&] {
        loader.Update();
        return answered;
    }));
    // Repeated until the loader no longer knows the path, so the test does not depend on how many
    // references are left.
    while (loader.Find("later/b0"))
        loader.DeleteAssetBundle("later/b0");
    loader.Update();
    EXPECT_FALSE(io::File::Exists(world.Data("later/b0")));
    EXPECT_TRUE(world.Downloader().SingleABNeedDownload("later/b0"));
    // The list entry is back to "?" and "0", the form of a bundle that is not present, in place of
    // its hash and "1".
    EXPECT_NE(world.Persisted("art.dat").find("later/b0,?,0;"), std::string::npos);

    // A new start still knows it is missing, and fetches it when it is used.
    world.SetRule("later/b0", {e2e::Fault::Status, 500, 0, 0});
    // Drops the state held in memory, so what the new start knows about "later/b0" has to come
    // from the persisted lists.
    Probe::Reset();
    world.StartPlayer();
    ASSERT_TRUE(world.CheckAndDownload());
    EXPECT_TRUE(world.Downloader().SingleABNeedDownload("later/b0"));
    // The lists rewritten for it are still those of the stored version: none is fetched again.
    EXPECT_EQ(world.Hits("art.dat"), 1);
}
