// The real player executable as a child process, serving nothing itself: content made for each
// test, served by a scripted loopback server, with the persistent folder kept across starts.
#include "tests/e2e/ChildProcess.h"
#include "tests/e2e/E2eSupport.h"

#include <gtest/gtest.h>
#include <initializer_list>
#include <string>
#include <vector>

namespace {

// The player on the content's scene, resources, package and data folder, then `extra`. Real
// frame time by default: the downloader's stall timers count frame time, which fixed uncapped
// frames would run through far faster than the loopback server answers.
std::vector<std::string> PlayerArgs(const e2e::ServedContent& content,
                                    std::initializer_list<std::string> extra = {"--until-quit"}) {
    const auto& layout = content.Layout();
    std::vector<std::string> args = {
        FLOORGLOW_PLAYER_EXE, "--scene",   layout.scenePath,   "--resources",
        layout.resourcesDir,  "--package", layout.packagePath, "--data",
        content.DataFolder()};
    args.insert(args.end(), extra);
    return args;
}

// A second start finds the code bundle in the bundle cache: the server sees one download.
TEST(PlayerProcess, SecondWebStartIsAnsweredFromTheBundleCache) {
    e2e::ServedContent content;
    for (int start = 1; start <= 2; ++start) {
        const auto run = e2e::RunChild(PlayerArgs(content));
        ASSERT_FALSE(run.timedOut) << run.output;
        EXPECT_EQ(run.exitCode, 0) << run.output;
        EXPECT_NE(run.output.find("GameCore: start-up finished"), std::string::npos) << run.output;
        EXPECT_NE(run.output.find("quit requested with exit code 0"), std::string::npos);
        EXPECT_EQ(content.Server().Hits(e2e::kInfoPath), start);
        EXPECT_EQ(content.Server().Hits(e2e::kCodeBundlePath), 1) << "start " << start;
    }
}

// A newer code version in the reply fetches the bundle again.
TEST(PlayerProcess, NewCodeVersionIsDownloadedAgain) {
    e2e::ServedContent content;
    ASSERT_EQ(e2e::RunChild(PlayerArgs(content)).exitCode, 0);
    sample::UpdateInfo newer;
    newer.commonVersion = "2";
    sample::WriteUpdateInfo(content.Layout(), PackageEnum::Audit, newer);
    const auto run = e2e::RunChild(PlayerArgs(content));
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
        PlayerArgs(content, {"--serve", layout.serverDir, "--serve-rate", "400000",
                             "--status-lines", "--until-quit"});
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
