#include "platform/io/File.h"
#include "tests/e2e/ChildProcess.h"
#include "tests/io/TestFiles.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

struct ToolCase {
    const char* name;
    std::vector<std::string> arguments; // after the program; "OUT" and "IMAGE" are replaced
    int exitCode;
    const char* output; // part of what it prints
};

class ContentTool : public testing::TestWithParam<ToolCase> {};

TEST_P(ContentTool, Runs) {
    testfiles::TempFolder folder;
    const std::string image = folder / "game.so";
    io::File::WriteAllText(image, "image bytes");
    std::vector<std::string> argv = {FLOORGLOW_CONTENT_TOOL};
    for (const std::string& a : GetParam().arguments) {
        argv.push_back(a == "OUT" ? folder / "out" : a == "IMAGE" ? image : a);
    }
    const auto run = e2e::RunChild(argv);
    EXPECT_EQ(run.exitCode, GetParam().exitCode) << run.output;
    EXPECT_NE(run.output.find(GetParam().output), std::string::npos) << run.output;
    if (GetParam().exitCode == 0) {
        const auto reply =
            nlohmann::json::parse(io::File::ReadAllText(folder / "out/server/info/qa.json"));
        EXPECT_EQ(reply["resLoadType"], 1);
        EXPECT_TRUE(io::File::Exists(folder / "out/server/v1/Abs/Android/common"));
        const auto scene =
            nlohmann::json::parse(io::File::ReadAllText(folder / "out/scenes/start.scene.json"));
        EXPECT_EQ(scene["objects"][0]["components"][0]["fields"]["m_packageEnum"], 1);
    } else {
        EXPECT_FALSE(io::File::Exists(folder / "out/server/v1/Abs/Android/common"));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ContentTool,
    testing::Values(ToolCase{"Builds",
                             {"--out", "OUT", "--image", "IMAGE", "--channel", "QA", "--load-type",
                              "local"},
                             0,
                             "publisher: "},
                    ToolCase{"NeedsAnImage", {"--out", "OUT"}, 2, "--out and --image are required"},
                    ToolCase{"UnknownChannel",
                             {"--out", "OUT", "--image", "IMAGE", "--channel", "Beta"},
                             2,
                             "unknown channel"},
                    ToolCase{"UnknownLoadType",
                             {"--out", "OUT", "--image", "IMAGE", "--load-type", "ftp"},
                             2,
                             "unknown load type"},
                    ToolCase{"MissingValue", {"--out"}, 2, "lacks its value"},
                    ToolCase{"MissingImageFile",
                             {"--out", "OUT", "--image", "/nonexistent/game.so"},
                             1,
                             "Game-logic image not found: /nonexistent/game.so"}),
    [](const testing::TestParamInfo<ToolCase>& info) { return info.param.name; });

} // namespace
