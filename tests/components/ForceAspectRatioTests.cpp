/*
 * Checks that a camera's aspect is held at the component's ratio, 16:9 by default, and is left to
 * the screen when the ratio is unusable. Each test steps a Player and then reads the aspect or the
 * captured warnings.
 */
#include "platform/engine/Application.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Player.h"
#include "platform/engine/render/Camera.h"
#include "src/components/ForceAspectRatio.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>
#include <limits>

namespace {

constexpr float kFrame = 1.0f / 60.0f;

TEST(ForceAspectRatioTests, HoldsTheRatioEveryFrameOnAnyScreen) {
    engine::Player player;
    auto go = engine::GameObject::Create("Camera");
    auto camera = go->AddComponent<engine::Camera>();
    go->AddComponent<ForceAspectRatio>();
    for (const auto& [width, height] : {std::pair{2400, 1080}, {1080, 2400}, {800, 800}}) {
        engine::Screen::SetSize(width, height);
        // Drops the ratio forced in the previous round; otherwise a component that did nothing
        // more would still pass on the second and third screens.
        camera->ResetAspect();
        player.Step(kFrame);
        EXPECT_FLOAT_EQ(camera->GetAspect(), 16.0f / 9.0f) << width << " x " << height;
    }
}

TEST(ForceAspectRatioTests, UnusableRatioOrNoCameraLeavesTheAspectAndWarnsOnce) {
    engine::Player player;
    engine::Screen::SetSize(1000, 500);
    testsupport::LogCapture log;
    auto go = engine::GameObject::Create("Camera");
    auto camera = go->AddComponent<engine::Camera>();
    auto force = go->AddComponent<ForceAspectRatio>();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The quotients are infinite, NaN, negative and NaN again. The camera keeps 1000 / 500 = 2,
    // and eight frames with four bad ratios give one warning.
    for (const auto& [h, v] : {std::pair{16.0f, 0.0f}, {0.0f, 0.0f}, {-4.0f, 3.0f}, {nan, 1.0f}}) {
        force->horizontal = h;
        force->vertical = v;
        player.Step(kFrame);
        player.Step(kFrame);
        EXPECT_FLOAT_EQ(camera->GetAspect(), 2.0f) << h << " / " << v;
    }
    EXPECT_EQ(log.Texts(engine::LogType::Warning).size(), 1u);

    // The warning is held back per component: this new one adds its own.
    engine::GameObject::Create("NoCamera")->AddComponent<ForceAspectRatio>();
    player.Step(kFrame);
    player.Step(kFrame);
    EXPECT_EQ(log.Texts(engine::LogType::Warning).size(), 2u);
    EXPECT_NE(log.Texts(engine::LogType::Warning).back().find("NoCamera"), std::string::npos);
}

} // namespace
