#include "src/uianimation/utility/ColorLog.h"

#include <gtest/gtest.h>

namespace KelvaraUISystem {
namespace {

TEST(ColorLogTest, EveryFunctionIsSilent) {
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    ColorLog::LogRed("red message");
    ColorLog::LogGreen("green message");
    ColorLog::LogBlue("blue message");
    ColorLog::LogYellow("yellow message");
    ColorLog::LogWhite("white message");
    ColorLog::LogWarning("warning message");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

} // namespace
} // namespace KelvaraUISystem
