// The player's run loop in-process (exit codes, frame limit, fixed and real frame time, the
// application values from the options) and one run of the real executable on the sample scene.
#include "apps/player/PlayerRun.h"
#include "platform/base/Errors.h"
#include "platform/engine/Application.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Time.h"
#include "platform/engine/assets/Resources.h"
#include "platform/engine/serial/TypeRegistry.h"
#include "platform/io/File.h"
#include "tests/engine/EngineTestSupport.h"
#include "tests/player/SlowClients.h"

#include <chrono>
#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <vector>

using namespace engine;
using player::PlayerOptions;
using player::RunPlayer;

namespace {

// What the probe saw, per run.
struct Seen {
    std::vector<float> deltas;
    std::string persistent, streaming, package, version, resources;
    SystemLanguage language = SystemLanguage::Unknown;
};
Seen g_seen;

// Records the frame times and application values; asks to quit at frame `quitAt` (0: never).
class FrameProbe : public Behaviour {
public:
    int quitAt = 0;
    int exitCode = 0;
    void Serialize(Archive& ar) {
        ar.Field("quitAt", quitAt);
        ar.Field("exitCode", exitCode);
    }

protected:
    void Start() override {
        g_seen.persistent = Application::PersistentDataPath();
        g_seen.streaming = Application::StreamingAssetsPath();
        g_seen.package = Application::PackagePath();
        g_seen.version = Application::Version();
        g_seen.language = Application::GetSystemLanguage();
        g_seen.resources = Resources::Folder();
    }
    void Update() override {
        g_seen.deltas.push_back(Time::DeltaTime());
        if (quitAt > 0 && static_cast<int>(g_seen.deltas.size()) == quitAt) {
            Application::Quit(exitCode);
            Application::Quit(99); // the first request keeps its code
        }
    }
};

class PlayerRun : public testing::Test {
protected:
    static void SetUpTestSuite() {
        TypeRegistry::RegisterComponent<FrameProbe>("Tests.FrameProbe");
    }
    static void TearDownTestSuite() { TypeRegistry::Unregister("Tests.FrameProbe"); }
    void SetUp() override { g_seen = {}; }
    void TearDown() override {
        Application::ResetToDefaults();
        Application::CancelQuit();
        Resources::SetFolder("Resources");
    }

    std::string Scene(int quitAt, int exitCode) {
        return folder.Write("probe.scene.json",
                            R"({"objects": [{"name": "Probe", "components": [{"type":
                            "Tests.FrameProbe", "fields": {"quitAt": )" +
                                std::to_string(quitAt) + R"(, "exitCode": )" +
                                std::to_string(exitCode) + "}}]}]}");
    }

    enginetest::TempFolder folder;
};

TEST_F(PlayerRun, TheQuitRequestEndsTheRunWithItsCode) {
    PlayerOptions options;
    options.scene = Scene(2, 3);
    options.fixedDeltaTime = 0.05f;
    EXPECT_EQ(RunPlayer(options), 3);
    EXPECT_EQ(g_seen.deltas, (std::vector<float>{0.05f, 0.05f}));
}

// A run stopped by a limit before the game asked to quit cannot pass for a good one.
TEST_F(PlayerRun, ALimitReachedBeforeAQuitEndsTheRunWithTheLimitCode) {
    PlayerOptions options;
    options.scene = Scene(0, 0);
    options.fixedDeltaTime = 0.01f;
    options.frameLimit = 4;
    EXPECT_EQ(RunPlayer(options), player::kLimitExitCode);
    EXPECT_EQ(g_seen.deltas.size(), 4u);

    g_seen = {};
    options.frameLimit.reset();
    options.timeLimit = 0.05;
    options.targetFps = 100;
    EXPECT_EQ(RunPlayer(options), player::kLimitExitCode);
    EXPECT_GE(g_seen.deltas.size(), 2u);

    // A quit within the limit keeps its own code.
    g_seen = {};
    options.scene = Scene(2, 0);
    options.timeLimit = 30;
    EXPECT_EQ(RunPlayer(options), 0);
}

TEST_F(PlayerRun, RealTimeFramesArePacedToTheTargetRate) {
    PlayerOptions options;
    options.scene = Scene(0, 0);
    options.targetFps = 100;
    options.frameLimit = 6;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(RunPlayer(options), player::kLimitExitCode);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    ASSERT_EQ(g_seen.deltas.size(), 6u);
    EXPECT_EQ(g_seen.deltas[0], 0.0f); // no previous frame to measure from
    for (std::size_t i = 1; i < g_seen.deltas.size(); ++i) {
        EXPECT_GE(g_seen.deltas[i], 0.009f) << i; // waited for the 10 ms period
        EXPECT_LE(g_seen.deltas[i], 1.0f / 3.0f) << i;
    }
    EXPECT_GE(seconds, 0.05);
}

TEST_F(PlayerRun, OptionsBecomeApplicationValues) {
    for (const bool packageIsFolder : {true, false}) {
        g_seen = {};
        PlayerOptions options;
        options.scene = Scene(1, 0);
        options.fixedDeltaTime = 0.02f;
        options.dataFolder = folder / "data/nested";
        options.resources = folder / "res";
        options.version = "3.1.4";
        options.language = SystemLanguage::Korean;
        if (packageIsFolder) {
            std::filesystem::create_directories(folder / "assets-folder");
            options.package = folder / "assets-folder";
        } else {
            options.package = folder.Write("game.apk", "zip bytes are not read here");
        }
        EXPECT_EQ(RunPlayer(options), 0);
        EXPECT_EQ(g_seen.persistent, folder / "data/nested");
        EXPECT_TRUE(io::Directory::Exists(folder / "data/nested")); // made when missing
        EXPECT_EQ(g_seen.resources, folder / "res");
        EXPECT_EQ(g_seen.version, "3.1.4");
        EXPECT_EQ(g_seen.language, SystemLanguage::Korean);
        if (packageIsFolder) {
            EXPECT_EQ(g_seen.streaming, folder / "assets-folder");
            EXPECT_EQ(g_seen.package, "");
        } else {
            EXPECT_EQ(g_seen.streaming, "jar:file://" + (folder / "game.apk") + "!/assets");
            EXPECT_EQ(g_seen.package, folder / "game.apk");
        }
    }
}

// The player's exit (its session ending after the last frame) stops its content server at once,
// however many clients are trickling requests in: they held it for about a minute. A bound of
// 3 s, well above the design's second on a loaded machine.
TEST_F(PlayerRun, TheExitDoesNotWaitForSlowClientsOfTheContentServer) {
    io::Directory::Create(folder / "served");
    folder.Write("served/a", "x");
    PlayerOptions options;
    options.scene = Scene(0, 0);
    options.serveFolder = folder / "served";
    auto session = std::make_unique<player::PlayerSession>(options);
    ASSERT_NE(session->Server(), nullptr);
    playertest::SlowClients slow(session->Server()->Port(), 64);
    std::this_thread::sleep_for(std::chrono::milliseconds(1500)); // all of them mid-request
    for (int frame = 0; frame < 3; ++frame) {
        session->Engine().Step(0.02f);
    }
    const auto begin = std::chrono::steady_clock::now();
    session.reset();
    EXPECT_LT(std::chrono::steady_clock::now() - begin, std::chrono::seconds(3));
}

TEST_F(PlayerRun, AnUnreadableStartSceneIsAnError) {
    PlayerOptions options;
    options.scene = folder / "missing.scene.json";
    EXPECT_THROW(RunPlayer(options), IOException);
    options.scene = folder.Write("bad.scene.json", "{}");
    EXPECT_THROW(RunPlayer(options), FormatException);
}

// ---- the executable ----

struct ProcessResult {
    int exitCode;
    std::string errors;
};

ProcessResult Execute(const std::string& arguments, const enginetest::TempFolder& folder) {
    const std::string errors = folder / "stderr.txt";
    const std::string command = std::string("'") + FLOORGLOW_PLAYER_EXE + "' " + arguments +
                                " >/dev/null 2>'" + errors + "'";
    const int status = std::system(command.c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1,
            io::File::Exists(errors) ? io::File::ReadAllText(errors) : ""};
}

TEST(PlayerExecutable, RunsTheSampleSceneAndReportsBadCommandLines) {
    enginetest::TempFolder folder;
    const std::string hello = std::string(FLOORGLOW_SOURCE_DIR) + "/sample/scenes/hello.scene.json";
    const ProcessResult ok = Execute("--scene '" + hello + "' --fixed-dt 0.02 --data '" +
                                         folder.Path() + "' --version 9.9",
                                     folder);
    EXPECT_EQ(ok.exitCode, 0) << ok.errors;
    EXPECT_NE(ok.errors.find("Hello from the sample start scene (version 9.9)"), std::string::npos)
        << ok.errors;

    const ProcessResult usage = Execute("--scene", folder);
    EXPECT_EQ(usage.exitCode, 2);
    EXPECT_NE(usage.errors.find("usage: floorglow-player"), std::string::npos) << usage.errors;

    const ProcessResult missing = Execute("--scene '" + (folder / "none.json") + "'", folder);
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_NE(missing.errors.find("none.json"), std::string::npos) << missing.errors;
}

// The README's movement course command: the course quits with 0 when its script is done, well
// within the frame limit, which stays as the backstop.
TEST(PlayerExecutable, TheMovementCourseEndsAsAGoodRun) {
    enginetest::TempFolder folder;
    const std::string course =
        std::string(FLOORGLOW_SOURCE_DIR) + "/sample/scenes/movement.scene.json";
    const ProcessResult run =
        Execute("--scene '" + course + "' --fixed-dt 0.016667 --fps 0 --frames 1000", folder);
    EXPECT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_NE(run.errors.find("quit requested with exit code 0 after 900 frames"),
              std::string::npos)
        << run.errors;
}

} // namespace
