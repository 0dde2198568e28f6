// The bulk download always ends, whole: a write failure among several bundles settles the stage
// whichever worker ends last, the worker limit holds across a restart, a worker holds a bounded
// number of unwritten bundles, and a body that is no bundle is never stored, in the bulk and the
// on-demand download. Bundle writes are held back by filling the shared I/O pool.
#include "platform/io/IoPool.h"
#include "tests/assets/DownloaderWorld.h"

#include <condition_variable>
#include <gtest/gtest.h>
#include <mutex>

using namespace downloadertest;

namespace {

// Holds every thread of the shared I/O pool until opened (or destroyed), so that the bundle
// writes queued meanwhile wait.
class PoolBlocker {
public:
    PoolBlocker() : m_state(std::make_shared<State>()) {
        for (int i = 0; i < 64; ++i) {
            io::IoPool::Shared().Submit([state = m_state] {
                std::unique_lock lock(state->mutex);
                ++state->started;
                state->changed.notify_all();
                state->changed.wait(lock, [&] { return state->open; });
            });
        }
        // Held once no more blockers start: every thread has one.
        std::unique_lock lock(m_state->mutex);
        int seen = -1;
        while (seen != m_state->started) {
            seen = m_state->started;
            m_state->changed.wait_for(lock, std::chrono::milliseconds(200));
        }
    }
    ~PoolBlocker() { Open(); }
    void Open() {
        std::lock_guard lock(m_state->mutex);
        m_state->open = true;
        m_state->changed.notify_all();
    }

private:
    struct State {
        std::mutex mutex;
        std::condition_variable changed;
        int started = 0;
        bool open = false;
    };
    std::shared_ptr<State> m_state;
};

// A world whose check has queued list 0 of the server (Base() otherwise).
struct BulkWorld : World {
    explicit BulkWorld(std::vector<Bundle> bundles) {
        SetPackage("1.1.1", Base());
        server = Base();
        server[0] = std::move(bundles);
        SetServer("2.1.1", server);
        Downloader().CheckAsync();
        EXPECT_TRUE(RunUntilStage({Stage::CheckSucceed}));
    }
    int BundleHits() const {
        int hits = 0;
        for (const Bundle& b : server[0])
            hits += Hits(b.name);
        return hits;
    }
    Lists server;
};

} // namespace

TEST(BundleDownloaderBulk, OneFailingWriteWhileAnotherWorkerWaitsEndsTheDownload) {
    // Worker 1 takes the bundle whose write fails, worker 2 the other; both wait for their
    // writes with the queue empty. Which write lands first varies.
    for (int trial = 0; trial < 10; ++trial) {
        SCOPED_TRACE(trial);
        const std::vector<Bundle> bundles = {{"blocked/b", "cannot be written"},
                                             {"ok/b", "written"}};
        BulkWorld world(bundles);
        BundleDownloader::MaxDownloadThreadsCount = 2;
        // A file where the bundle's folder must go: its write cannot succeed.
        io::File::WriteAllText(world.Data("blocked"), "not a folder");
        {
            PoolBlocker blocker;
            world.Downloader().DownloadAsync();
            ASSERT_TRUE(world.RunUntil([&] { return world.BundleHits() == 2; }));
            for (int i = 0; i < 5; ++i)
                world.Frame();
        }
        ASSERT_TRUE(world.RunUntilStage(
            {Stage::WriteFileFailed, Stage::DownloadSucceed, Stage::DownloadFailed}, 1500));
        EXPECT_EQ(world.Downloader().CurrentStage(), Stage::WriteFileFailed);
        EXPECT_NE(world.Downloader().Message().find("blocked/b"), std::string::npos);
        EXPECT_EQ(world.Persisted("ok/b"), "written");
    }
}

TEST(BundleDownloaderBulk, TheWorkerLimitHoldsWhileAFailedWorkerWaitsForItsWrites) {
    BulkWorld world(Numbered("b", 3, "v1", 2000));
    BundleDownloader::MaxDownloadThreadsCount = 1;
    world.SetRule("b1", {e2e::Fault::Status, 500, 0, 1});
    Lines log;
    {
        PoolBlocker blocker;
        // b0 is fetched and waits for its write; b1 fails, and its worker waits for b0's write
        // before it reports and restarts.
        ASSERT_TRUE(world.Downloader().DownloadAsync());
        ASSERT_TRUE(world.RunUntil([&] { return world.Hits("b1") == 1; }));
        for (int i = 0; i < 10; ++i)
            world.Frame();
        // Its id is not free yet: no second worker opens.
        world.Downloader().DownloadAsync();
        for (int i = 0; i < 10; ++i)
            world.Frame();
        EXPECT_TRUE(log.Stages(2).empty()) << log.All();
    }
    ASSERT_TRUE(world.RunUntilStage({Stage::DownloadSucceed, Stage::DownloadFailed}));
    EXPECT_EQ(world.Downloader().CurrentStage(), Stage::DownloadSucceed);
    EXPECT_TRUE(log.Stages(2).empty());
    EXPECT_EQ(world.BundleHits(), 4);
}

TEST(BundleDownloaderBulk, AWorkerHoldsFewUnwrittenBundles) {
    BulkWorld world(Numbered("b", 10, "v1", 2000));
    BundleDownloader::MaxDownloadThreadsCount = 1;
    {
        PoolBlocker blocker;
        ASSERT_TRUE(world.Downloader().DownloadAsync());
        for (int i = 0; i < 100; ++i)
            world.Frame();
        EXPECT_EQ(world.BundleHits(), BundleDownloader::MaxUnwrittenBundles);
    }
    ASSERT_TRUE(world.RunUntilStage({Stage::DownloadSucceed, Stage::DownloadFailed}));
    EXPECT_EQ(world.Downloader().CurrentStage(), Stage::DownloadSucceed);
    for (const Bundle& b : world.server[0])
        EXPECT_EQ(world.Persisted(b.name), b.bytes);
}

TEST(BundleDownloaderBulk, ABodyThatIsNoBundleIsNeverStored) {
    const Bundle whole = {"x/b", "a whole bundle"};
    const std::string cut = Served(whole).substr(0, Served(whole).size() / 2);
    for (const std::string& body : {std::string("garbage, no archive"), cut}) {
        SCOPED_TRACE(body.size());
        // The bulk download: every attempt fails, and nothing is stored or booked.
        BulkWorld world({{"x/b", body, false, "h", true}, {"x/c", "fine"}});
        BundleDownloader::MaxDownloadThreadsCount = 1;
        world.Downloader().DownloadAsync();
        ASSERT_TRUE(world.RunUntilStage({Stage::DownloadFailed, Stage::DownloadSucceed}));
        EXPECT_EQ(world.Downloader().CurrentStage(), Stage::DownloadFailed);
        EXPECT_NE(world.Downloader().Message().find("Not an asset bundle"), std::string::npos);
        EXPECT_EQ(world.Hits("x/b"), 4); // x/c is written between its first two attempts
        EXPECT_EQ(world.Persisted("x/b"), "<none>");
        EXPECT_EQ(world.Persisted("x/c"), "fine");
        EXPECT_NE(world.Persisted("main.dat").find("x/b,?,0;"), std::string::npos);

        // On demand: the same.
        Lists lists = world.server;
        lists[1].push_back({"later/b", body, true, "h", true});
        world.SetServer("2.1.1", lists);
        Probe::Reset();
        world.StartPlayer();
        world.Downloader().CheckAsync(BundleDownloader::DownloadStyle::DownloadPartial);
        ASSERT_TRUE(world.RunUntilStage({Stage::CheckSucceed, Stage::CheckFailed}));
        bool told = false;
        std::string error;
        world.Downloader().DownloadSingleAB("later/b", [&](bool succeed, const std::string& e) {
            told = true;
            EXPECT_FALSE(succeed);
            error = e;
        });
        ASSERT_TRUE(world.RunUntil([&] { return told; }));
        EXPECT_NE(error.find("Not an asset bundle"), std::string::npos) << error;
        EXPECT_EQ(world.Persisted("later/b"), "<none>");
        EXPECT_TRUE(world.Downloader().SingleABNeedDownload("later/b"));
    }
}
