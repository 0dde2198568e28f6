// The real player executable as a child process, serving nothing itself: content made for each
// test, served by a scripted loopback server, with the persistent folder kept across starts.
#include "tests/e2e/ChildProcess.h"
#include "tests/e2e/E2eSupport.h"

#include <chrono>
#include <gtest/gtest.h>
#include <initializer_list>
#include <string>
#include <vector>

namespace {

// The player on the content's folders, by default on real frame time with a time limit. Not a
// frame limit, which would pass in moments while the downloads and the signature check take real
// time.
std::vector<std::string> Args(const e2e::ServedContent& content,
                              std::initializer_list<std::string> extra = {"--time-limit", "20"}) {
    return e2e::PlayerArgs(content, extra);
}

// A second start finds the code bundle in the bundle cache: the server sees one download.
TEST(PlayerProcess, SecondWebStartIsAnsweredFromTheBundleCache) {
    e2e::ServedContent content;
    for (int start = 1; start <= 2; ++start) {
        const auto run = e2e::RunChild(Args(content));
        ASSERT_FALSE(run.timedOut) << run.output;
        EXPECT_EQ(run.exitCode, 0) << run.output;
        EXPECT_NE(run.output.find("GameCore: start-up finished"), std::string::npos) << run.output;
        EXPECT_NE(run.output.find("quit requested with exit code 0"), std::string::npos);
        EXPECT_EQ(content.Server().Hits(e2e::kInfoPath), start);
        EXPECT_EQ(content.Server().Hits(e2e::kCodeBundlePath), 1) << "start " << start;
    }
}

// A fixed frame time is paced at its own rate, so that game time follows real time: the
// downloads' stall aborts and the on-demand loads, counted in frame time, wait as long as they
// say. Twice on one folder: the first start fetches everything, the second runs from the cache.
TEST(PlayerProcess, FixedFrameTimeRunsTheRoadTwiceOnOneFolder) {
    e2e::ServedContent content;
    for (int start = 1; start <= 2; ++start) {
        const auto run =
            e2e::RunChild(Args(content, {"--fixed-dt", "0.016667", "--time-limit", "40"}),
                          std::chrono::seconds(60));
        ASSERT_FALSE(run.timedOut) << run.output;
        EXPECT_EQ(run.exitCode, 0) << "start " << start << "\n" << run.output;
        EXPECT_NE(run.output.find("GameCore: start-up finished"), std::string::npos) << run.output;
    }
}

// A start-up that stops (here: maintenance) never asks to quit: the frame limit ends the run
// with its own exit code and the reason on stderr, so it cannot pass for a good run. Uncapped,
// as nothing waits for the network once maintenance shows.
TEST(PlayerProcess, AStartUpThatStopsEndsAtTheLimitWithItsOwnCode) {
    sample::UpdateInfo maintenance;
    maintenance.serverStatus = 1;
    e2e::ServedContent content(maintenance);
    const auto run =
        e2e::RunChild(Args(content, {"--fixed-dt", "0.02", "--fps", "0", "--frames", "200"}));
    ASSERT_FALSE(run.timedOut) << run.output;
    EXPECT_EQ(run.exitCode, 124) << run.output;
    EXPECT_NE(run.output.find("stopped at the frame limit of 200 frames before the game asked to "
                              "quit"),
              std::string::npos)
        << run.output;
}

// A newer code version in the reply fetches the bundle again.
TEST(PlayerProcess, NewCodeVersionIsDownloadedAgain) {
    e2e::ServedContent content;
    ASSERT_EQ(e2e::RunChild(Args(content)).exitCode, 0);
    sample::UpdateInfo newer;
    newer.commonVersion = "2";
    sample::WriteUpdateInfo(content.Layout(), PackageEnum::Audit, newer);
    const auto run = e2e::RunChild(Args(content));
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(content.Server().Hits(e2e::kCodeBundlePath), 2);
}

// The demo's way: the player serves the content itself (--serve points the package table at
// it), paced so that the download takes a while, and prints the screen's status as it changes.
TEST(PlayerProcess, ServesItsOwnContentAndShowsTheLoadingScreen) {
    e2e::ServedContent content;
    // Real frame time, as in the demo: a paced download takes real seconds.
    const auto& layout = content.Layout();
    const std::vector<std::string> args =
        Args(content, {"--serve", layout.serverDir, "--serve-rate", "400000", "--status-lines",
                       "--time-limit", "25"});
    const auto run = e2e::RunChild(args);
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("(6 channel rows)"), std::string::npos) << run.output;
    EXPECT_EQ(content.Server().Hits(e2e::kInfoPath), 0);
    // The code download fills the first tenth of the bar, then the game logic the rest.
    const auto download = run.output.find("loading... 10.00 %  |  正在检查资源是否是最新");
    const auto handOver = run.output.find("|  正在进入游戏");
    EXPECT_NE(download, std::string::npos) << run.output;
    EXPECT_NE(handOver, std::string::npos) << run.output;
    EXPECT_LT(download, handOver);
    EXPECT_NE(run.output.find("GameCore: the loading screen shows BG_Loading_"), std::string::npos);
    EXPECT_NE(run.output.find("GameCore: start-up finished"), std::string::npos) << run.output;
}

} // namespace

namespace {

// After the hand-over the sample game logic shows and hides its demo window, then plays the
// loading screen's closing animation: a block of a fade (0.49 s), a scale (0.39 s) and a clip
// (0.3 s), then a callback. At a fixed 0.02 s per frame the fade takes the most steps, 25 (its
// time passes 0.49 in the 25th, the frame of Run being the first); the block sees it finished a
// frame later and the callback runs there. Paced at 50 frames a second, so that frame time keeps
// up with real time for the downloads' stall timers.
TEST(PlayerProcess, DemoWindowThenTheLoadingScreenFadesOutBeforeItIsHidden) {
    e2e::ServedContent content;
    const auto run =
        e2e::RunChild(Args(content, {"--fixed-dt", "0.02", "--fps", "50", "--time-limit", "30"}));
    ASSERT_EQ(run.exitCode, 0) << run.output;
    std::size_t at = 0;
    for (const char* line :
         {"GameCore: stage window", "GameCore: window shown", "GameCore: window picture window_bg",
          "GameCore: window hidden", "GameCore: stage loading-fade",
          "GameCore: loading fade started", "GameCore: loading fade callback",
          "GameCore: loading fade finished after 25 frames", "GameCore: start-up finished"}) {
        const std::size_t found = run.output.find(line, at);
        ASSERT_NE(found, std::string::npos) << line << "\n" << run.output;
        at = found;
    }
}

} // namespace
