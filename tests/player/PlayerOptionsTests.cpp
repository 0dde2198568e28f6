// The player's command line: every option in both forms, the defaults of the frame pacing, and
// the refusals with their reasons.
#include "apps/player/PlayerOptions.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using player::OptionError;
using player::ParsePlayerOptions;
using player::PlayerOptions;

namespace {

struct OptionCase {
    const char* name;
    std::vector<std::string> arguments;
    std::function<void(const PlayerOptions&)> check; // empty: the arguments are refused
    const char* error = "";                          // part of the refusal's text
};

const OptionCase kCases[] = {
    {"SceneOnlyRunsInRealTimeAt60",
     {"--scene", "a.json"},
     [](const PlayerOptions& o) {
         EXPECT_EQ(o.scene, "a.json");
         EXPECT_FALSE(o.fixedDeltaTime);
         EXPECT_EQ(o.PacingFps(), 60.0);
         EXPECT_FALSE(o.frameLimit);
         EXPECT_FALSE(o.dataFolder);
     }},
    // Paced so that game time follows real time, as the network's time-outs expect.
    {"FixedStepIsPacedAtItsOwnRate",
     {"--scene=a.json", "--fixed-dt", "0.02", "--frames=10", "--time-limit", "2.5"},
     [](const PlayerOptions& o) {
         EXPECT_EQ(o.fixedDeltaTime, 0.02f);
         ASSERT_TRUE(o.PacingFps());
         EXPECT_NEAR(*o.PacingFps(), 50.0, 1e-4);
         EXPECT_EQ(o.frameLimit, 10);
         EXPECT_EQ(o.timeLimit, 2.5);
     }},
    {"EveryValueOption",
     {"--scene", "s", "--data", "d", "--package", "p.apk", "--resources", "r", "--fixed-dt", "1",
      "--fps", "30", "--version", "2.0.1", "--language", "ChineseSimplified"},
     [](const PlayerOptions& o) {
         EXPECT_EQ(o.dataFolder, "d");
         EXPECT_EQ(o.package, "p.apk");
         EXPECT_EQ(o.resources, "r");
         EXPECT_EQ(o.PacingFps(), 30.0);
         EXPECT_EQ(o.version, "2.0.1");
         EXPECT_EQ(o.language, engine::SystemLanguage::ChineseSimplified);
     }},
    {"FixedStepUncappedWhenAskedFor",
     {"--scene", "s", "--fixed-dt", "0.02", "--fps=0"},
     [](const PlayerOptions& o) {
         EXPECT_EQ(o.PacingFps(), std::nullopt);
     }},
    {"RealTimeUncappedWhenAskedFor",
     {"--scene", "s", "--fps", "0"},
     [](const PlayerOptions& o) {
         EXPECT_EQ(o.PacingFps(), std::nullopt);
     }},
    {"LanguageByLocale",
     {"--scene", "s", "--language=de_DE.UTF-8"},
     [](const PlayerOptions& o) {
         EXPECT_EQ(o.language, engine::SystemLanguage::German);
     }},
    {"ServeWithPaceAndStatusLines",
     {"--scene", "s", "--serve", "content/server", "--serve-rate=120000", "--status-lines"},
     [](const PlayerOptions& o) {
         EXPECT_EQ(o.serveFolder, "content/server");
         EXPECT_EQ(o.serveRate, 120000u);
         EXPECT_TRUE(o.statusLines);
     }},
    {"ServeUnpacedAndQuietByDefault",
     {"--scene", "s"},
     [](const PlayerOptions& o) {
         EXPECT_FALSE(o.serveFolder);
         EXPECT_EQ(o.serveRate, 0u);
         EXPECT_FALSE(o.statusLines);
     }},
    {"UntilQuitIsTheDefaultSpelledOut",
     {"--until-quit", "--scene", "s"},
     [](const PlayerOptions& o) {
         EXPECT_FALSE(o.frameLimit);
     }},
    {"HelpNeedsNoScene",
     {"--help"},
     [](const PlayerOptions& o) {
         EXPECT_TRUE(o.help);
     }},
    {"NoScene", {"--frames", "3"}, nullptr, "--scene FILE is required"},
    {"UnknownOption", {"--scene", "s", "--speed", "2"}, nullptr, "unknown option \"--speed\""},
    {"MissingValue", {"--scene"}, nullptr, "--scene needs a value"},
    {"NotANumber", {"--scene", "s", "--fps", "fast"}, nullptr, "--fps needs a number"},
    {"TrailingJunk", {"--scene", "s", "--frames", "3x"}, nullptr, "--frames needs a number"},
    {"ZeroStep", {"--scene", "s", "--fixed-dt", "0"}, nullptr, "above 0"},
    {"NegativeRate", {"--scene", "s", "--fps", "-5"}, nullptr, "0 (uncapped) or above"},
    {"NoFrames", {"--scene", "s", "--frames", "0"}, nullptr, "1 or more"},
    {"LimitAndUntilQuit",
     {"--scene", "s", "--frames", "2", "--until-quit"},
     nullptr,
     "exclude each other"},
    {"ZeroTimeLimit", {"--scene", "s", "--time-limit", "0"}, nullptr, "above 0"},
    {"TimeLimitAndUntilQuit",
     {"--scene", "s", "--time-limit", "5", "--until-quit"},
     nullptr,
     "exclude each other"},
    {"ZeroServeRate", {"--scene", "s", "--serve", "d", "--serve-rate", "0"}, nullptr, "1 or more"},
    {"StatusLinesWithValue", {"--scene", "s", "--status-lines=1"}, nullptr, "takes no value"},
    {"FlagWithValue", {"--scene", "s", "--until-quit=yes"}, nullptr, "takes no value"},
    {"UnknownLanguage", {"--scene", "s", "--language", "Klingon"}, nullptr, "unknown language"},
};

class PlayerOptionsCase : public testing::TestWithParam<OptionCase> {};

TEST_P(PlayerOptionsCase, Parse) {
    const OptionCase& c = GetParam();
    if (c.check) {
        c.check(ParsePlayerOptions(c.arguments));
        return;
    }
    try {
        ParsePlayerOptions(c.arguments);
        FAIL() << "accepted";
    } catch (const OptionError& e) {
        EXPECT_NE(std::string(e.what()).find(c.error), std::string::npos) << e.what();
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, PlayerOptionsCase, testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
