/*
 * Checks the jagged line drawn between two transforms and the scaling of trail widths.
 * LightningScene sets up a seeded line that is already drawn, so a test starts with points to
 * compare, and the redraw test then steps time in small amounts. The trail test calls the scaling
 * method through an access struct instead of changing a scale.
 */
#include "platform/engine/GameObject.h"
#include "platform/engine/Player.h"
#include "platform/engine/Random.h"
#include "platform/engine/Time.h"
#include "platform/engine/render/Renderer.h"
#include "src/components/ParticleScaler.h"
#include "src/components/UVChainLightning.h"

#include <gtest/gtest.h>

struct ParticleScalerTestAccess {
    static void ScaleTrails(ParticleScaler& scaler, float factor) {
        scaler.ScaleTrailRenderers(factor);
    }
};

namespace {

using engine::Vector3;
constexpr float kFrame = 0.05f;

struct LightningScene {
    engine::Player player;
    engine::ObjectPtr<UVChainLightning> lightning;
    engine::ObjectPtr<engine::LineRenderer> line;

    LightningScene(float displacement, float detail) {
        // A fixed seed makes the random displacement repeatable, and with it the points that are
        // compared.
        engine::Random::InitState(7);
        auto from = engine::GameObject::Create("From");
        auto to = engine::GameObject::Create("To");
        to->GetTransform().SetPosition(Vector3(10.0f, 0.0f, 0.0f));
        auto go = engine::GameObject::Create("Lightning");
        // The component must not wake before its ends and settings are in place; the Step at the
        // end then draws the first line.
        go->SetActive(false);
        line = go->AddComponent<engine::LineRenderer>();
        lightning = go->AddComponent<UVChainLightning>();
        lightning->start = engine::ObjectPtr<engine::Transform>(&from->GetTransform());
        lightning->target = engine::ObjectPtr<engine::Transform>(&to->GetTransform());
        lightning->yOffset = 1.0f;
        lightning->displacement = displacement;
        lightning->detail = detail;
        go->SetActive(true);
        player.Step(kFrame);
    }
};

TEST(UVChainLightningTests, HalvesUntilBelowDetailBetweenTheLiftedEnds) {
    struct Case {
        float displacement, detail;
        int points;
    };
    // For the first row, 15, 7.5, 3.75, 1.875, 0.9375 is four halvings, and each doubles the
    // segments. The bound met with detail 0 is twelve halvings: 4096 segments, 4097 points.
    const Case cases[] = {
        {15.0f, 1.0f, 17},   // four halvings: 16 segments
        {0.5f, 1.0f, 2},     // below detail at once: a straight line
        {15.0f, 0.0f, 4097}, // detail 0 would never end: bounded halvings
    };
    for (const Case c : cases) {
        LightningScene scene(c.displacement, c.detail);
        ASSERT_EQ(scene.line->GetPositionCount(), c.points) << c.displacement << " " << c.detail;
        EXPECT_TRUE(scene.line->GetPosition(0) == Vector3(0.0f, 1.0f, 0.0f));
        EXPECT_TRUE(scene.line->GetPosition(c.points - 1) == Vector3(10.0f, 1.0f, 0.0f));
    }
}

TEST(UVChainLightningTests, RedrawsEachIntervalAndFreezesAtTimeScaleZero) {
    LightningScene scene(15.0f, 1.0f);
    // Point 8 is the middle of 17. An end point would not do, since the ends stay fixed while the
    // points between them are displaced anew.
    const Vector3 middle = scene.line->GetPosition(8);
    scene.player.Step(0.02f); // below the interval: kept
    EXPECT_TRUE(scene.line->GetPosition(8) == middle);
    scene.player.Step(0.04f);
    EXPECT_FALSE(scene.line->GetPosition(8) == middle);

    engine::Time::SetTimeScale(0.0f);
    const Vector3 frozen = scene.line->GetPosition(8);
    for (int i = 0; i < 5; ++i)
        scene.player.Step(kFrame);
    // The time scale is static and outlives the scene, so it goes back to 1 before the test ends.
    engine::Time::SetTimeScale(1.0f);
    EXPECT_TRUE(scene.line->GetPosition(8) == frozen);
}

TEST(ParticleScalerTests, TrailsOnTheObjectAndItsActiveChildrenScale) {
    engine::Player player;
    auto go = engine::GameObject::Create("Fx");
    auto scaler = go->AddComponent<ParticleScaler>();
    auto own = go->AddComponent<engine::TrailRenderer>();
    auto child = engine::GameObject::Create("Child");
    child->GetTransform().SetParent(engine::ObjectPtr<engine::Transform>(&go->GetTransform()));
    auto childTrail = child->AddComponent<engine::TrailRenderer>();
    childTrail->endWidth = 0.5f;
    player.Step(kFrame);
    EXPECT_EQ(scaler->prevScale, 1.0f);
    ParticleScalerTestAccess::ScaleTrails(*scaler, 2.0f);
    // The object's own trail kept its default startWidth, so 2 is a default of 1 doubled; the
    // child's 0.5 becomes 1.
    EXPECT_EQ(own->startWidth, 2.0f);
    EXPECT_EQ(childTrail->endWidth, 1.0f);
}

} // namespace
