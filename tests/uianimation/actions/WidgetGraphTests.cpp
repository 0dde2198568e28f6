// A graph read from a scene file over a widget tree, as the loading screen carries it: a block of
// a fade, a scale and a clip, then a callback. Stop and FastForward in the middle leave each
// object as the actions define.
#include "platform/engine/Player.h"
#include "platform/engine/assets/Resources.h"
#include "platform/engine/serial/SceneFile.h"
#include "platform/ui/UITexture.h"
#include "platform/ui/UITypes.h"
#include "src/uianimation/actions/ActionRunner.h"
#include "src/uianimation/actions/CallbackAction.h"
#include "src/uianimation/actions/LegacyAnimationAction.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using namespace UIAnimation::Actions;
using nlohmann::json;

namespace {

// Loads a small widget tree whose runner plays a fade, a scale and a clip side by side, followed
// by a callback, and checks the objects after Stop, FastForward and a normal run. The fixture
// writes the clip and the scene to a temporary folder, loads them and counts callbacks and
// finishes. Each test starts the runner, advances the player in quarter-second frames and reads
// the results from the objects themselves, not from the actions. This helper builds one component
// record, whose id is what the graph's "ref" values point to.
json Component(int id, const char* type, json fields = json::object()) {
    return {{"type", type}, {"id", id}, {"fields", std::move(fields)}};
}

struct WidgetGraph : ::testing::Test {
    WidgetGraph() {
        // Comes before the load, because the scene names the UI components UITexture and UILabel.
        ui::RegisterTypes();
        // The clip moves y from 0 to 10 in one second, as long as both tweens. The scene refers to
        // it as "Anim/Bob", relative to the resource folder set next and without the extension, so
        // file and folder must be in place before loading.
        folder.Write("Anim/Bob.anim",
                     R"({"curves": [{"path": "", "property": "localPosition.y", "curve":
                        {"keys": [{"time": 0, "value": 0}, {"time": 1, "value": 10}]}}]})");
        engine::Resources::SetFolder(folder.Path());
        // Entry 0 is the parallel block: it holds 1, 2 and 3 and leads on to 4. The refs are
        // component ids, not object ids: 11 the fade, 21 the scale, 31 the clip and 3 the callback
        // on the runner's own object. Links are stored in both directions, so a change to
        // childEntryIds or nextId needs its parentId or prevId changed too.
        const json entries = {
            {{"id", 0}, {"entryType", 1}, {"childEntryIds", {1, 2, 3}}, {"nextId", 4}},
            {{"id", 1}, {"parentId", 0}, {"primaryAction", {{"ref", 11}}}},
            {{"id", 2}, {"parentId", 0}, {"primaryAction", {{"ref", 21}}}},
            {{"id", 3}, {"parentId", 0}, {"primaryAction", {{"ref", 31}}}},
            {{"id", 4}, {"prevId", 0}, {"primaryAction", {{"ref", 3}}}},
        };
        // Keys and values in entryDict pair up by position, and latestId is one above the highest
        // entry id. Panel's colour has a different value in red, green and blue, so a reset that
        // mixed up these channels would show.
        const json scene = {
            {"objects",
             {{{"name", "Screen"},
               {"id", 1},
               {"components",
                {Component(2, "ActionRunner",
                           {{"entryContainer",
                             {{"rootId", 0},
                              {"latestId", 5},
                              {"entryDict", {{"keys", {0, 1, 2, 3, 4}}, {"values", entries}}}}}}),
                 Component(3, "CallbackAction")}},
               {"children",
                {{{"name", "Panel"},
                  {"id", 10},
                  {"components",
                   {Component(12, "UITexture", {{"color", {1, 0.5, 0.25, 1}}}),
                    Component(11, "TweenAlphaTo", {{"durationSeconds", 1}, {"toAlpha", 0}})}},
                  {"children",
                   {{{"name", "Label"}, {"id", 13}, {"components", {Component(14, "UILabel")}}}}}},
                 {{"name", "Anchor"},
                  {"id", 20},
                  {"components",
                   {Component(21, "TweenTransformScaleTo",
                              {{"durationSeconds", 1}, {"toScaleX", 2}, {"toScaleY", 2}})}}},
                 {{"name", "Pulse"},
                  {"id", 30},
                  {"components",
                   {Component(31, "LegacyAnimationAction",
                              {{"clip", {{"asset", "Anim/Bob"}}}})}}}}}}}}};
        const auto roots =
            engine::SceneFile::LoadAdditive(folder.Write("w.scene.json", scene.dump()));
        screen = roots.at(0);
        runner = screen->GetComponent<ActionRunner>();
        // Both counters are hooked up before any test calls Run, so no finish or callback can be
        // missed.
        runner->OnFinishedAllActionsEvent().Subscribe([this] { ++finished; });
        screen->GetComponent<CallbackAction>()->Callback().AddListener([this] { ++called; });
        player.Step(0.25f);
    }
    float PanelAlpha() const {
        return screen->GetTransform()
            .Find("Panel")
            ->GetGameObject()
            .GetComponent<ui::UITexture>()
            ->GetAlpha();
    }
    // Label has no tween of its own; its alpha shows whether Panel's fade reaches a child widget.
    // It is looked up through the base type UIWidget.
    float LabelAlpha() const {
        return screen->GetTransform()
            .Find("Panel/Label")
            ->GetGameObject()
            .GetComponent<ui::UIWidget>()
            ->GetAlpha();
    }
    float AnchorScale() const { return screen->GetTransform().Find("Anchor")->GetLocalScale().x; }
    // The scene lists no Animation on Pulse, only the clip action. This dereferences what it
    // finds, so it relies on the component and its "Bob" state being there by the time of the
    // call.
    engine::AnimationState& Clip() const {
        return *screen->GetTransform()
                    .Find("Pulse")
                    ->GetGameObject()
                    .GetComponent<engine::Animation>()
                    ->GetState("Bob");
    }

    // Declared first so that it is destroyed last, after the pointers into the scene.
    engine::Player player;
    testsupport::TempFolder folder;
    engine::ObjectPtr<engine::GameObject> screen;
    engine::ObjectPtr<ActionRunner> runner;
    int finished = 0;
    int called = 0;
};

TEST_F(WidgetGraph, StopPutsTheObjectsBackAndRestartsTheClip) {
    ASSERT_TRUE(runner->Run());
    for (int i = 0; i < 2; ++i) {
        player.Step(0.25f);
    }
    // Halfway through: alpha is 1 + (0 - 1) * 0.5 = 0.5, and scale is 1 + (2 - 1) * 0.5 = 1.5.
    EXPECT_FLOAT_EQ(PanelAlpha(), 0.5f);
    EXPECT_FLOAT_EQ(LabelAlpha(), 0.5f);
    EXPECT_FLOAT_EQ(AnchorScale(), 1.5f);
    runner->Stop();
    EXPECT_FLOAT_EQ(PanelAlpha(), 1.0f);
    EXPECT_FLOAT_EQ(LabelAlpha(), 1.0f);
    // Compares the whole colour, since the alpha alone would not show a change to red, green or
    // blue.
    EXPECT_EQ(screen->GetTransform()
                  .Find("Panel")
                  ->GetGameObject()
                  .GetComponent<ui::UITexture>()
                  ->GetColor(),
              engine::Color(1, 0.5f, 0.25f, 1));
    EXPECT_FLOAT_EQ(AnchorScale(), 1.0f);
    // The clip action's reset restarts its clip from the start.
    EXPECT_TRUE(Clip().enabled);
    EXPECT_FLOAT_EQ(Clip().time, 0.0f);
    // Stopping is not finishing: the callback entry is not reached and the finished event stays
    // silent.
    EXPECT_EQ(called, 0);
    EXPECT_EQ(finished, 0);
}

TEST_F(WidgetGraph, FastForwardBringsEveryActionToItsEnd) {
    ASSERT_TRUE(runner->Run());
    player.Step(0.25f);
    runner->FastForward();
    // No player step comes between FastForward and these checks, so the whole graph must complete
    // inside that call, including the callback entry after the block.
    EXPECT_FLOAT_EQ(PanelAlpha(), 0.0f);
    EXPECT_FLOAT_EQ(LabelAlpha(), 0.0f);
    EXPECT_FLOAT_EQ(AnchorScale(), 2.0f);
    EXPECT_FLOAT_EQ(Clip().NormalizedTime(), 1.0f);
    EXPECT_EQ(called, 1);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(runner->Status(), ActionRunner::RunnerStatus::Stop);
}

TEST_F(WidgetGraph, PlaysToTheCallbackAndFinishesOnce) {
    ASSERT_TRUE(runner->Run());
    // The limit of ten frames, 2.5 seconds against one-second actions, makes a graph that never
    // finishes fail instead of hanging. The loop ends at the first finish, so the counts cover the
    // run up to that frame.
    for (int i = 0; i < 10 && finished == 0; ++i) {
        player.Step(0.25f);
    }
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(called, 1);
    // The end values remain after a normal finish, unlike after Stop, which restores the start.
    EXPECT_FLOAT_EQ(PanelAlpha(), 0.0f);
    EXPECT_FLOAT_EQ(AnchorScale(), 2.0f);
}

} // namespace
