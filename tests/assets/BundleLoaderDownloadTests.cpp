// The bundle loader with hot patching on and the real on-demand downloader against a scripted
// loopback server: a bundle still to download is fetched first, failed downloads and loads are
// retried three times, a request released while its download runs stays out of everything, and
// a downloaded bundle that does not open is not kept.
#include "platform/engine/assets/TextAsset.h"
#include "src/assets/BundleLoader.h"
#include "tests/assets/BundleLoaderTestWorld.h"
#include "tests/assets/DownloaderWorld.h"

#include <gtest/gtest.h>

using namespace downloadertest;
using Common::AssetRequest;
using Common::BundleLoader;
using Common::eAssetRequestState;

namespace {

// A world whose check has run; list 1 holds the bundles "later/b0" to "later/b<count - 1>",
// fetched when used, as real bundles (with `served` as the server's bytes of "later/b0" when
// given).
struct LoaderWorld : World {
    explicit LoaderWorld(std::string served = {}, int count = 4) : count(count) {
        Lists lists;
        lists[0] = {{"base/m", assets_test::BundleBytes("main")}};
        SetPackage("1.1.1", lists);
        for (int i = 0; i < count; ++i) {
            const std::string name = "later/b" + std::to_string(i);
            lists[1].push_back({name, assets_test::BundleBytes("server " + name), true});
        }
        if (!served.empty()) {
            lists[1][0].bytes = served;
            lists[1][0].raw = true;
        }
        SetServer("1.2.1", lists);
        EXPECT_TRUE(CheckAndDownload());
    }
    ~LoaderWorld() {
        for (int i = 0; i < count; ++i) {
            while (loader.Find("later/b" + std::to_string(i)))
                loader.DeleteAssetBundle("later/b" + std::to_string(i));
        }
        while (loader.Find("not/listed"))
            loader.DeleteAssetBundle("not/listed");
        loader.Update();
    }
    // A frame as the game logic runs it: the downloader's and the loader's steps.
    void Step() {
        Frame();
        loader.Update();
    }
    bool StepUntil(const std::function<bool()>& done, int limit = 3000) {
        for (int i = 0; i < limit && !done(); ++i)
            Step();
        return done();
    }
    std::shared_ptr<AssetRequest> Ask(const std::string& path, bool askRetry = false) {
        return loader.LoadAssetBundle(
            path,
            [this, path](const std::shared_ptr<AssetRequest>& request) {
                answers.push_back({path, request});
            },
            false, askRetry);
    }

    int count;
    BundleLoader& loader = BundleLoader::Singleton();
    std::vector<std::pair<std::string, std::shared_ptr<AssetRequest>>> answers;
};

std::string NoteOf(const std::shared_ptr<AssetRequest>& request) {
    const auto note = request ? request->Load<engine::TextAsset>("note") : nullptr;
    return note ? note->GetText() : "<none>";
}

TEST(BundleLoaderDownload, ABundleStillToDownloadIsFetchedFirst) {
    LoaderWorld world;
    Lines lines;
    const auto request = world.Ask("Later/B0");
    EXPECT_EQ(request->State(), eAssetRequestState::Downloading);
    EXPECT_TRUE(world.answers.empty());
    ASSERT_TRUE(world.StepUntil([&] { return !world.answers.empty(); })) << lines.All();
    EXPECT_EQ(world.answers[0].second, request);
    EXPECT_EQ(NoteOf(request), "server later/b0");
    EXPECT_TRUE(lines.Has("Start download: later/b0"));
    EXPECT_EQ(world.Hits("later/b0"), 1);
    EXPECT_FALSE(world.Downloader().SingleABNeedDownload("later/b0"));
    // Booked: the next request opens the persistent copy without downloading.
    world.loader.DeleteAssetBundle("later/b0");
    world.Ask("later/b0");
    EXPECT_EQ(world.answers.size(), 2u);
    EXPECT_EQ(world.Hits("later/b0"), 1);
}

TEST(BundleLoaderDownload, ThreeFailedRetriesThenTheFailureIsDelivered) {
    LoaderWorld world;
    world.SetRule("later/b0", {e2e::Fault::Status, 500, 0, -1});
    Lines lines;
    world.Ask("later/b0", true);
    ASSERT_TRUE(world.StepUntil([&] { return !world.answers.empty(); })) << lines.All();
    EXPECT_EQ(world.answers[0].second, nullptr);
    EXPECT_EQ(world.Hits("later/b0"), 4); // the first download and three retries
    for (int retry = 1; retry <= 3; ++retry)
        EXPECT_TRUE(lines.Has("Retry count: " + std::to_string(retry)));
    EXPECT_FALSE(lines.Has("Retry count: 4"));
    EXPECT_TRUE(
        lines.Has("Failed to download, hot patching: True, retry count: 3, max retry count: 3"));
    EXPECT_TRUE(lines.Has("资源加载失败，是否重新加载？资源名：later/b0"));
    EXPECT_TRUE(lines.Has("AssetRequest url:later/b0 fail, state:Dispose"));
    EXPECT_FALSE(world.loader.Find("later/b0"));
}

TEST(BundleLoaderDownload, ARequestReleasedWhileItsDownloadRunsStaysOutOfEverything) {
    LoaderWorld world;
    world.SetRule("later/b0", {e2e::Fault::Stall, 200, 10, 1});
    const auto older = world.Ask("later/b0");
    ASSERT_TRUE(world.StepUntil([&] { return world.Hits("later/b0") == 1; }));
    world.loader.DeleteAssetBundle("later/b0");
    world.Step();
    ASSERT_EQ(world.answers.size(), 1u);
    EXPECT_EQ(world.answers[0].second, nullptr); // cancelled
    // A newer request of the path while the older download still runs.
    const auto newer = world.Ask("later/b0");
    EXPECT_NE(newer, older);
    Lines lines;
    world.Server().Release();
    ASSERT_TRUE(world.StepUntil([&] { return world.answers.size() == 2; })) << lines.All();
    EXPECT_EQ(world.answers[1].second, newer);
    // Both downloads end, the older one's too, and its end changes nothing.
    ASSERT_TRUE(world.StepUntil([&] { return lines.Count("later/b0 succeed") == 2; }))
        << lines.All();
    for (int i = 0; i < 30; ++i)
        world.Step();
    EXPECT_EQ(world.answers.size(), 2u); // the older one delivers nothing more
    EXPECT_FALSE(older->Bundle());
    EXPECT_EQ(world.loader.Find("later/b0"), newer);
    EXPECT_EQ(NoteOf(newer), "server later/b0");
}

TEST(BundleLoaderDownload, ADownloadedBundleThatDoesNotOpenIsRetriedAndNotKept) {
    LoaderWorld world("this is no bundle");
    Lines lines;
    world.Ask("later/b0");
    ASSERT_TRUE(world.StepUntil([&] { return !world.answers.empty(); })) << lines.All();
    EXPECT_EQ(world.answers[0].second, nullptr);
    EXPECT_EQ(world.Hits("later/b0"), 4);
    // The downloader refuses the body, so no copy is stored for the loader to open.
    EXPECT_EQ(lines.Count("Not an asset bundle: "), 4);
    EXPECT_FALSE(io::File::Exists(world.Data("later/b0")));
}

TEST(BundleLoaderDownload, ABundleNoListHoldsFailsAfterItsRetries) {
    LoaderWorld world;
    Lines lines;
    world.Ask("not/listed");
    ASSERT_TRUE(world.StepUntil([&] { return !world.answers.empty(); })) << lines.All();
    EXPECT_EQ(world.answers[0].second, nullptr);
    EXPECT_EQ(lines.Count("Start download: not/listed"), 3);
    EXPECT_TRUE(
        lines.Has("Failed to download, hot patching: True, retry count: 3, max retry count: 3"));
}

TEST(BundleLoaderDownload, ThirteenAsksRunTwelveDownloadsThenTheThirteenth) {
    LoaderWorld world({}, 13);
    for (int i = 0; i < 13; ++i)
        world.SetRule("later/b" + std::to_string(i), {e2e::Fault::Stall, 200, 10, 1});
    for (int i = 0; i < 13; ++i)
        world.Ask("later/b" + std::to_string(i));
    const auto started = [&] {
        int n = 0;
        for (int i = 0; i < 13; ++i)
            n += world.Hits("later/b" + std::to_string(i));
        return n;
    };
    ASSERT_TRUE(world.StepUntil([&] { return started() == 12; }));
    for (int i = 0; i < 30; ++i)
        world.Step();
    EXPECT_EQ(started(), 12);
    EXPECT_EQ(world.Hits("later/b12"), 0);
    world.Server().Release();
    ASSERT_TRUE(world.StepUntil([&] { return world.answers.size() == 13; }));
    EXPECT_EQ(world.Hits("later/b12"), 1);
    for (const auto& [path, request] : world.answers)
        EXPECT_EQ(NoteOf(request), "server " + path);
}

} // namespace
