/*
 * Calls each of the colour log functions while standard output, standard error and the engine log
 * are all being watched, and expects nothing on any of them.
 */
#include "platform/engine/Log.h"
#include "src/uianimation/utility/ColorLog.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace KelvaraUISystem {
namespace {

TEST(ColorLogTest, EveryFunctionIsSilent) {
    std::vector<std::string> lines;
    engine::Log::SetMainThread();
    const auto subscription =
        engine::Log::Subscribe([&lines](const std::string& text, const std::string&,
                                        engine::LogType) { lines.push_back(text); });
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    ColorLog::LogRed("red message");
    ColorLog::LogGreen("green message");
    ColorLog::LogBlue("blue message");
    ColorLog::LogYellow("yellow message");
    ColorLog::LogWhite("white message");
    ColorLog::LogWarning("warning message");
    // Flushes messages still waiting in the log's queue; without this, a queued one would miss the
    // empty check.
    engine::Log::DeliverQueued();
    const std::string out = testing::internal::GetCapturedStdout();
    const std::string err = testing::internal::GetCapturedStderr();
    // The subscriber holds a reference to the local `lines`, so it must go before the test
    // returns.
    engine::Log::Unsubscribe(subscription);
    EXPECT_EQ(out, "");
    EXPECT_EQ(err, "");
    EXPECT_TRUE(lines.empty());
}

} // namespace
} // namespace KelvaraUISystem
