#include "platform/engine/GameObject.h"
#include "platform/engine/Player.h"
#include "src/components/TimedActivation.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>
#include <string>

namespace {

constexpr float kFrame = 0.25f;

// Steps `frames` frames and gives the active flag of `object` after each: "0011".
std::string ActiveFlags(engine::Player& player, const engine::GameObject& object, int frames) {
    std::string flags;
    for (int i = 0; i < frames; ++i) {
        player.Step(kFrame);
        flags += object.ActiveSelf() ? '1' : '0';
    }
    return flags;
}

TEST(TimedActivationTests, DelayShowsItsOwnObjectThroughACallThatReachesItWhileInactive) {
    engine::Player player;
    auto go = engine::GameObject::Create("Fx");
    go->AddComponent<Delay>(); // 1 s: hidden at its first frame, shown four frames later
    EXPECT_EQ(ActiveFlags(player, *go, 6), "000011");
}

TEST(TimedActivationTests, DelayEnableAndDelayDisabledActOnEachEnabling) {
    engine::Player player;
    auto shown = engine::GameObject::Create("Shown");
    auto hidden = engine::GameObject::Create("Hidden");
    hidden->SetActive(false);
    auto holder = engine::GameObject::Create("Holder");
    holder->SetActive(false);
    auto enable = holder->AddComponent<DelayEnable>();
    enable->target = shown;
    auto disable = holder->AddComponent<DelayDisabled>();
    disable->target02 = hidden;
    disable->delayTime02 = 0.5f;

    holder->SetActive(true); // shown hides, hidden shows
    EXPECT_FALSE(shown->ActiveSelf());
    EXPECT_TRUE(hidden->ActiveSelf());
    EXPECT_EQ(ActiveFlags(player, *hidden, 3), "100");

    // A second enabling at 0.75 s: the first enabling's call still shows the target at 1 s,
    // and the second one's again at 1.75 s.
    holder->SetActive(false);
    holder->SetActive(true);
    EXPECT_FALSE(shown->ActiveSelf());
    EXPECT_EQ(ActiveFlags(player, *shown, 1), "1") << "the first enabling's call";
    shown->SetActive(false);
    EXPECT_EQ(ActiveFlags(player, *shown, 3), "001") << "the second enabling's call";
}

TEST(TimedActivationTests, RepeatShowsForDeadTimeEveryPeriod) {
    engine::Player player;
    auto go = engine::GameObject::Create("Fx");
    auto repeat = go->AddComponent<Repeat>();
    repeat->delayTime = 0.5f;
    repeat->deadTime = 0.5f;
    repeat->repeat = 1.0f;
    EXPECT_EQ(ActiveFlags(player, *go, 11), "00110011001");
}

TEST(TimedActivationTests, RepeatWithoutAPeriodIsRefusedAndStaysHidden) {
    engine::Player player;
    testsupport::LogCapture log;
    auto go = engine::GameObject::Create("Fx");
    go->AddComponent<Repeat>();
    EXPECT_EQ(ActiveFlags(player, *go, 8), "00000000");
    EXPECT_FALSE(log.Texts(engine::LogType::Exception).empty());
}

} // namespace
