// The sample game logic's on-demand bundle stage in the whole start-up road: a stalled answer for
// the bundle fetched when used is aborted by the downloader's own stall time-out and retried, and
// the stage waits for the loader's answer instead of giving up on a limit of its own.
#include "platform/engine/Application.h"
#include "src/assets/BundleDownloader.h"
#include "tests/e2e/E2eSupport.h"
#include "tests/e2e/Road.h"

#include <gtest/gtest.h>

namespace {

const std::string kOnDemandPath = "/v1/AssetBundle/Android/art/tex_149";

TEST(OnDemandStage, AStalledAnswerIsRetriedAndTheStageWaitsForIt) {
    e2e::ServedContent content;
    content.Server().SetRule(kOnDemandPath, {e2e::Fault::Stall, 200, 10, 1});
    e2e::LogLines log;
    e2e::Road road(e2e::StartOptions(content.Layout(), content.DataFolder()));
    // Short frames: the stall is aborted after the downloader's TimeOut of frame time, more
    // frames than a stage counting frames of its own would have waited.
    constexpr float kFrame = 0.01f;
    ASSERT_GT(Common::BundleDownloader::TimeOut / kFrame, 1200.0f);
    ASSERT_TRUE(
        road.RunUntil([] { return engine::Application::IsQuitRequested(); }, 20000, kFrame));
    EXPECT_EQ(engine::Application::QuitExitCode(), 0);
    EXPECT_EQ(content.Server().Hits(kOnDemandPath), 2); // the stalled answer and its retry
    EXPECT_TRUE(log.Has("Retry count: 1"));
    EXPECT_TRUE(log.Has("GameCore: on-demand bundle art/tex_149 loaded, tex_149 says: "));
    EXPECT_TRUE(log.Has("GameCore: on-demand bundle art/tex_149 released, unloaded"));
    EXPECT_TRUE(log.Has("GameCore: start-up finished"));
}

} // namespace
