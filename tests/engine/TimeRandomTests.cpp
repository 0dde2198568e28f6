// Frame time, time scale and frame count as the Player advances them; seeded random numbers.
#include "platform/engine/Behaviour.h"
#include "platform/engine/Player.h"
#include "platform/engine/Random.h"
#include "platform/engine/Time.h"

#include <cmath>
#include <gtest/gtest.h>
#include <set>

using namespace engine;

namespace {

// Records what Time reports from inside Update, one entry per frame, so a test can compare the
// whole run at the end.
class TimeProbe : public Behaviour {
public:
    std::vector<float> deltas;
    std::vector<int> frames;

protected:
    void Update() override {
        deltas.push_back(Time::DeltaTime());
        frames.push_back(Time::FrameCount());
    }
};

TEST(Time, ScaledAndUnscaledFrameTime) {
    Player player;
    EXPECT_EQ(Time::FrameCount(), 0);
    auto probe = GameObject::Create<TimeProbe>("Probe")->GetComponent<TimeProbe>();
    player.Step(0.25f);
    Time::SetTimeScale(0.5f);
    player.Step(0.25f);
    Time::SetTimeScale(0.0f);
    player.Step(0.25f);
    // A scale set between steps applies from the next Step: 0.25 * 1, 0.25 * 0.5 = 0.125, then
    // 0.25 * 0. Three entries also show that a scale of zero does not stop Update or the frame
    // count.
    EXPECT_EQ(probe->deltas, (std::vector<float>{0.25f, 0.125f, 0.0f}));
    EXPECT_EQ(probe->frames, (std::vector<int>{1, 2, 3}));
    EXPECT_FLOAT_EQ(Time::UnscaledDeltaTime(), 0.25f);
    // Elapsed time adds up the scaled steps, 0.25 + 0.125 + 0, while the unscaled clock adds 3 *
    // 0.25.
    EXPECT_FLOAT_EQ(Time::ElapsedTime(), 0.375f);
    EXPECT_FLOAT_EQ(Time::UnscaledElapsedTime(), 0.75f);
    EXPECT_THROW(Time::SetTimeScale(-1.0f), ArgumentOutOfRangeException);
    // NaN compares false with everything, so a plain "less than zero" test would let it through.
    EXPECT_THROW(Time::SetTimeScale(NAN), ArgumentOutOfRangeException);
    EXPECT_THROW(player.Step(-0.1f), ArgumentOutOfRangeException);
}

TEST(Time, NewPlayerStartsFromZero) {
    {
        // The scope ends this player before the next one is made, since a second live Player
        // throws.
        Player player;
        Time::SetTimeScale(2.0f);
        player.Step(1.0f);
    }
    Player player;
    EXPECT_EQ(Time::FrameCount(), 0);
    EXPECT_EQ(Time::TimeScale(), 1.0f);
    EXPECT_EQ(Time::ElapsedTime(), 0.0f);
    EXPECT_THROW(Player(), InvalidOperationException) << "one player at a time";
}

TEST(Random, SeededSequencesRepeatAndStayInRange) {
    Random::InitState(42);
    std::vector<int> first;
    for (int i = 0; i < 200; ++i) {
        first.push_back(Random::Range(1, 4));
    }
    Random::InitState(42);
    std::set<int> seen;
    for (int i = 0; i < 200; ++i) {
        const int v = Random::Range(1, 4);
        EXPECT_EQ(v, first[static_cast<std::size_t>(i)]);
        seen.insert(v);
    }
    // With a fixed seed the 200 draws are the same on each run, so this does not depend on luck.
    EXPECT_EQ(seen, (std::set<int>{1, 2, 3})) << "max is excluded, every other value comes";
    EXPECT_EQ(Random::Range(5, 5), 5);
    // An empty or reversed int range gives back its first argument instead of failing.
    EXPECT_EQ(Random::Range(5, 2), 5);
    EXPECT_EQ(Random::Range(-2, -1), -2);
    for (int i = 0; i < 1000; ++i) {
        const float v = Random::Value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
        // The float literals pick the float overload, which takes its bounds in either order and
        // may return both ends.
        const float r = Random::Range(3.0f, -1.0f);
        ASSERT_GE(r, -1.0f);
        ASSERT_LE(r, 3.0f);
    }
}

class Sleeper : public Behaviour {};

TEST(Find, FirstActiveLoadedComponentOfAType) {
    Player player;
    auto inactive = GameObject::Create<Sleeper>("Inactive");
    inactive->SetActive(false);
    EXPECT_FALSE(Object::FindObjectOfType<Sleeper>());
    EXPECT_EQ(Object::FindObjectOfType<Sleeper>(true), inactive->GetComponent<Sleeper>());
    auto kept = GameObject::Create<Sleeper>("Kept");
    // Made before "Active", so a search in plain creation order would return this one first.
    GameObject::KeepAcrossLoads(kept);
    auto active = GameObject::Create<Sleeper>("Active");
    EXPECT_EQ(Object::FindObjectOfType<Sleeper>(), active->GetComponent<Sleeper>())
        << "the active scene comes before the kept objects";
    // The kept and the active one; the inactive one is left out.
    EXPECT_EQ(Object::FindObjectsOfType<Sleeper>().size(), 2u);
}

} // namespace
