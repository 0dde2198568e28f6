// The UI helper components: the UI root's fit rule by aspect, and the show/hide window over real
// runners in the frame loop.
#include "platform/engine/Application.h"
#include "platform/engine/Player.h"
#include "platform/ui/UIRoot.h"
#include "platform/ui/UITexture.h"
#include "src/components/BackAndForthWindow.h"
#include "src/components/UIRootAutoScale.h"
#include "src/components/XLuaGoodsItemCtrl.h"
#include "src/uianimation/tween/WidgetTweens.h"
#include "tests/support/SceneBuilding.h"

#include <gtest/gtest.h>

using UIAnimation::Actions::ActionEntry;
using UIAnimation::Actions::ActionEntryContainer;
using UIAnimation::Actions::ActionRunner;

namespace {

// The fitted side follows from width over height: the design is 1280/720 = 1.78, so a 2400x1080
// screen (2.22) fits the height, while 1024x768 (1.33) fits the width. The first row pins the
// boundary: an equal aspect still fits the height.
TEST(UIRootAutoScale, FitsTheHeightOnScreensAtLeastAsWideAsTheDesign) {
    struct Row {
        int screenW, screenH, designW, designH;
        bool fitHeight;
    };
    const Row rows[] = {
        {1280, 720, 1280, 720, true},  // equal aspect
        {2400, 1080, 1280, 720, true}, // wider
        {1024, 768, 1280, 720, false}, // narrower
    };
    for (const Row& row : rows) {
        engine::Player player;
        // The screen size is static state, not part of the root, so each row sets its own before
        // the component gets its first frame.
        engine::Screen::SetSize(row.screenW, row.screenH);
        auto go = engine::GameObject::Create("UI Root");
        auto root = go->AddComponent<ui::UIRoot>();
        root->SetManualWidth(row.designW);
        root->SetManualHeight(row.designH);
        go->AddComponent<UIRootAutoScale>();
        player.Step(0.1f);
        EXPECT_EQ(root->GetFitHeight(), row.fitHeight) << row.screenW << "x" << row.screenH;
        EXPECT_EQ(root->GetFitWidth(), !row.fitHeight);
    }
    engine::Player player;
    engine::GameObject::Create("Alone")->AddComponent<UIRootAutoScale>();
    player.Step(0.1f); // without a UI root: nothing
}

// An item view the game logic derives: the base's calls reach its overrides.
class CountingItem : public XLuaGoodsItemCtrl {
public:
    int shown = 0;
    float scale = 0.0f;
    // Keeps the last value handed in, not a number of calls. any_cast throws std::bad_any_cast
    // unless the std::any holds exactly an int, so callers must pass one.
    void Show(std::any data) override { shown = std::any_cast<int>(data); }
    void SetScale(float value) override { scale = value; }
};

// The base's hooks leave the object as it was: its scale, its activity, the component's
// enabling and the object's components.
TEST(XLuaGoodsItemCtrl, BaseHooksLeaveTheObjectAsItWas) {
    engine::Player player;
    auto object = engine::GameObject::Create("Item");
    // Unequal axes make a uniform scaling visible: if SetScale(2.0f) wrote through, (1, 2, 3)
    // would become (2, 2, 2).
    object->GetTransform().SetLocalScale(engine::Vector3(1.0f, 2.0f, 3.0f));
    auto item = object->AddComponent<XLuaGoodsItemCtrl>();
    // Counted after the item is added, so the comparison at the end sees only what the hooks or
    // the frame add or remove.
    const std::size_t components = object->GetComponents<engine::Component>().size();
    item->Show(std::any(42));
    item->SetScale(2.0f);
    player.Step(0.1f);
    EXPECT_EQ(object->GetTransform().GetLocalScale(), engine::Vector3(1.0f, 2.0f, 3.0f));
    EXPECT_TRUE(object->ActiveSelf());
    EXPECT_TRUE(item->IsEnabled());
    EXPECT_EQ(object->GetComponents<engine::Component>().size(), components);
}

TEST(XLuaGoodsItemCtrl, DerivedViewsOverrideTheHooks) {
    engine::Player player;
    auto derived = engine::GameObject::Create("Item")->AddComponent<CountingItem>();
    // The calls go through a base reference to exercise virtual dispatch; called on `derived`, the
    // overrides would be found even without it.
    XLuaGoodsItemCtrl& item = *derived;
    item.Show(std::any(7));
    item.SetScale(0.5f);
    EXPECT_EQ(derived->shown, 7);
    EXPECT_EQ(derived->scale, 0.5f);
}

// Members are built in declaration order, which the initializers rely on: the player, the window,
// the panel under it, the widget on the panel. They are released in reverse, so the object
// pointers go before the player.
struct WindowTest : ::testing::Test {
    // A runner on its own child object, playing one fade of `seconds` on `widget`'s object.
    engine::ObjectPtr<ActionRunner> FadeRunner(const char* name, float to, float seconds) {
        // The runner sits apart from the panel, so a test can deactivate or reparent it without
        // touching the widget that its fade changes.
        auto holder = testsupport::Child(name, window);
        auto runner = holder->AddComponent<ActionRunner>();
        auto fade = panel->AddComponent<UIAnimation::Tween::TweenAlphaTo>();
        fade->SetToAlpha(to);
        fade->SetDurationSeconds(seconds);
        ActionEntryContainer graph;
        ActionEntry entry;
        entry.SetPrimaryAction(fade);
        graph.AddEntry(entry);
        runner->SetEntryContainer(std::move(graph));
        runner->ReInitialize();
        return runner;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            // At 0.25 s a frame, a 0.5 s fade needs two frames; Frames(4) leaves two to spare for
            // the queued start.
            player.Step(0.25f);
        }
    }
    engine::Player player;
    engine::ObjectPtr<engine::GameObject> window = engine::GameObject::Create("Window");
    engine::ObjectPtr<engine::GameObject> panel = testsupport::Child("Panel", window);
    engine::ObjectPtr<ui::UITexture> widget = panel->AddComponent<ui::UITexture>();
};

TEST_F(WindowTest, ShowsOnEnableCallsBackAndHides) {
    // The window is inactive while it is assembled, so both runners are assigned before activation
    // creates the component and it subscribes to them.
    window->SetActive(false);
    auto show = FadeRunner("Show", 0.5f, 0.5f);
    auto hide = FadeRunner("Hide", 0.0f, 0.5f);
    auto bf = window->AddComponent<BackAndForthWindow>();
    bf->m_showAnim = show;
    bf->m_hideAnim = hide;
    int shown = 0, hidden = 0;
    window->SetActive(true);         // creation subscribes, enabling queues the show runner
    bf->SetOnShow([&] { ++shown; }); // set after creation: still called
    bf->SetOnHide([&] { ++hidden; });
    Frames(4);
    EXPECT_EQ(shown, 1);
    EXPECT_FLOAT_EQ(widget->GetAlpha(), 0.5f);
    bf->Hide();
    Frames(4);
    EXPECT_EQ(hidden, 1);
    EXPECT_FLOAT_EQ(widget->GetAlpha(), 0.0f);

    // Disabling stops both runners.
    bf->Show();
    // One frame is enough to start the queued runner but covers only half of its 0.5 s, so it is
    // still playing when the component is disabled.
    Frames(1);
    EXPECT_EQ(show->Status(), ActionRunner::RunnerStatus::Play);
    bf->SetEnabled(false);
    EXPECT_EQ(show->Status(), ActionRunner::RunnerStatus::Stop);
    EXPECT_EQ(hide->Status(), ActionRunner::RunnerStatus::Stop);
}

TEST_F(WindowTest, InactiveRunnerIsTriedUntilItsObjectIsActive) {
    window->SetActive(false);
    auto show = FadeRunner("Show", 0.0f, 0.5f);
    auto bf = window->AddComponent<BackAndForthWindow>();
    bf->m_showAnim = show;
    window->SetActive(true);
    // Deactivated after enabling has queued the runner but before a frame could start it.
    show->GetGameObject().SetActive(false);
    // Three frames last 0.75 s, longer than the whole fade, yet the request must neither start nor
    // be dropped.
    Frames(3);
    EXPECT_EQ(show->Status(), ActionRunner::RunnerStatus::Stop);
    show->GetGameObject().SetActive(true);
    // No second Show() is made: Play after this frame can come only from the request that was
    // kept.
    Frames(1);
    EXPECT_EQ(show->Status(), ActionRunner::RunnerStatus::Play);
}

TEST_F(WindowTest, HideWithoutHideRunnerStopsTheShowRunnerAndLeavesNothingQueued) {
    window->SetActive(false);
    auto show = FadeRunner("Show", 0.0f, 1.0f);
    auto bf = window->AddComponent<BackAndForthWindow>();
    bf->m_showAnim = show;
    window->SetActive(true);
    // Half of the 1 s fade, so Hide() meets a runner in mid-play and an alpha already on its way
    // to 0.
    Frames(2);
    EXPECT_EQ(show->Status(), ActionRunner::RunnerStatus::Play);
    bf->Hide();
    EXPECT_EQ(show->Status(), ActionRunner::RunnerStatus::Stop);
    EXPECT_FLOAT_EQ(widget->GetAlpha(), 1.0f); // reset by Stop
    // These frames would restart the runner if a request were still queued.
    Frames(2);
    EXPECT_EQ(show->Status(), ActionRunner::RunnerStatus::Stop);
}

TEST_F(WindowTest, DestroyedWindowIsNotCalledBack) {
    window->SetActive(false);
    auto show = FadeRunner("Show", 0.0f, 0.25f);
    show->GetTransform().SetParent({}); // the runner outlives the window
    auto bf = window->AddComponent<BackAndForthWindow>();
    bf->m_showAnim = show;
    window->SetActive(true);
    // No frame has run yet, so this one subscription comes from activation alone.
    EXPECT_EQ(show->OnFinishedAllActionsEvent().Count(), 1u);
    // Destruction takes effect within the call, so the count can be read without stepping a frame.
    // A subscription left behind would let the surviving runner call into a destroyed component.
    engine::Object::DestroyImmediate(window);
    EXPECT_EQ(show->OnFinishedAllActionsEvent().Count(), 0u);
}

} // namespace
