// The on-screen log view: splitting messages into display lines (code points, not bytes), the
// 50-line limit, listening only while enabled, and what it draws.
#include "platform/engine/Application.h"
#include "platform/engine/ImmediateGui.h"
#include "platform/engine/Player.h"
#include "src/launcher/ConsoleToSceen.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

namespace {

std::string Repeat(const std::string& piece, int count) {
    std::string out;
    for (int i = 0; i < count; ++i) {
        out += piece;
    }
    return out;
}

// Members are built in the order written and destroyed in reverse, so the player exists before the
// console is created and is still there when the console pointer goes.
struct ConsoleTest : ::testing::Test {
    engine::Player player;
    testsupport::LogSubscription quiet{
        [](const std::string&, const std::string&, engine::LogType) {},
        /*quiet=*/true};
    engine::ObjectPtr<ConsoleToSceen> console =
        engine::GameObject::Create("Console")->AddComponent<ConsoleToSceen>();
};

TEST_F(ConsoleTest, SplitsMessagesIntoDisplayLines) {
    struct Row {
        std::string message;
        std::vector<std::size_t> lengths; // code points per display line
    };
    // Lines break after 120 code points and at each newline. An exact multiple such as 240 adds no
    // empty line, whereas a trailing newline does, and an empty message still takes one line.
    const Row rows[] = {
        {std::string(250, 'a'), {120, 120, 10}},
        {std::string(240, 'b'), {120, 120}},
        {"text\n", {4, 0}},
        {"", {0}},
        {"one\n\ntwo", {3, 0, 3}},
        {Repeat("正", 130), {120, 10}}, // three bytes each: never cut inside one
    };
    for (const Row& row : rows) {
        // Each row gets its own component, so lines from earlier rows cannot mix in.
        auto fresh = engine::GameObject::Create("Fresh")->AddComponent<ConsoleToSceen>();
        fresh->Log(row.message, "", engine::LogType::Log);
        std::vector<std::size_t> lengths;
        for (const std::string& line : fresh->Lines()) {
            std::size_t points = 0;
            for (unsigned char c : line) {
                // UTF-8 continuation bytes have the form 10xxxxxx, so counting the other bytes
                // counts code points: the three-byte character adds 1, not 3.
                points += (c & 0xC0) != 0x80 ? 1 : 0;
            }
            lengths.push_back(points);
        }
        EXPECT_EQ(lengths, row.lengths) << row.message.substr(0, 20);
    }
}

TEST_F(ConsoleTest, KeepsTheLastFiftyLinesWhileEnabled) {
    for (int i = 0; i < 60; ++i) {
        engine::Log::Info("message " + std::to_string(i));
    }
    // Of 60 messages the oldest ten are dropped, leaving 10 to 59.
    ASSERT_EQ(console->Lines().size(), 50u);
    EXPECT_EQ(console->Lines().front(), "message 10");
    EXPECT_EQ(console->Lines().back(), "message 59");
    EXPECT_EQ(console->LogStr().substr(0, 21), "message 10\nmessage 11");

    console->SetEnabled(false);
    engine::Log::Info("missed");
    console->SetEnabled(true);
    engine::Log::Info("seen");
    // "seen" pushed out the oldest line and moved "message 59" from index 49 to 48. Had the
    // disabled console heard "missed", that line would stand here instead.
    EXPECT_EQ(console->Lines()[48], "message 59");
    EXPECT_EQ(console->Lines().back(), "seen");
}

TEST_F(ConsoleTest, DrawsOneLabelScaledToTheScreen) {
    engine::Screen::SetSize(2400, 1600);
    console->Log("hello", "", engine::LogType::Log);
    player.Step(0.1f);
    const auto labels = engine::ImmediateGui::Labels();
    ASSERT_EQ(labels.size(), 1u);
    // Rectangle and font size stay in unscaled units; the factor of 2 for this screen size is
    // carried by the matrix alone.
    EXPECT_EQ(labels[0].rect, (engine::Rect{10, 10, 800, 370}));
    EXPECT_EQ(labels[0].fontSize, 30);
    EXPECT_EQ(labels[0].text, "hello");
    EXPECT_EQ(labels[0].transform, engine::Matrix4x4::Scale(engine::Vector3(2, 2, 1)));
    EXPECT_EQ(labels[0].owner.Get(), console.Get());
    player.Step(0.1f); // records are per frame
    EXPECT_EQ(engine::ImmediateGui::Labels().size(), 1u);
}

} // namespace
