// The UI root's active height under its fit rules and the panel's final clip region.
#include "platform/base/Errors.h"
#include "platform/engine/Application.h"
#include "platform/engine/Player.h"
#include "platform/ui/UIPanel.h"
#include "platform/ui/UIRoot.h"

#include <gtest/gtest.h>
#include <ostream>
#include <string>

using namespace engine;
using namespace ui;

namespace {

// Sets the global screen size for one scope. The destructor puts back a fixed 1920 x 1080, not the
// size found on entry, so an inner scope would not give an outer one its size back. It has to be a
// named local: a temporary would reset the screen at the end of its own statement.
class ScreenScope {
public:
    ScreenScope(int width, int height) { Screen::SetSize(width, height); }
    ~ScreenScope() { Screen::SetSize(1920, 1080); }
};

struct RootCase {
    const char* name;
    int screenWidth, screenHeight;
    bool fitWidth, fitHeight;
    // Height comes before width here, the reverse of the screen size above; the rows are filled by
    // position.
    int expectedHeight, expectedWidth;
};

// Design 1280 x 720 (16:9).
const RootCase kRootCases[] = {
    {"FitHeightKeepsDesignHeight", 2400, 1080, false, true, 720, 1600},
    {"NeitherKeepsDesignHeight", 800, 600, false, false, 720, 960},
    {"FitWidthOnNarrowScreen", 1200, 900, true, false, 960, 1280}, // 1280 * 900 / 1200
    {"FitWidthOnWideScreen", 2400, 1080, true, false, 576, 1280},  // 1280 * 1080 / 2400
    {"FitWidthRoundsDown", 3000, 1001, true, false, 427, 1280},    // 427.09 -> 427
    {"FitWidthRoundsUp", 1000, 777, true, false, 995, 1281},       // 994.56 -> 995
    {"BothOnNarrowScreenFitsWidth", 1200, 900, true, true, 960, 1280},
    {"BothOnWideScreenFitsHeight", 2400, 1080, true, true, 720, 1600},
    {"BothOnDesignAspectFitsHeight", 1920, 1080, true, true, 720, 1280},
};

// GoogleTest finds this by argument-dependent lookup and prints the row's name for a failing case
// instead of its raw bytes.
void PrintTo(const RootCase& c, std::ostream* os) {
    *os << c.name;
}

class RootActiveHeight : public testing::TestWithParam<RootCase> {};

TEST_P(RootActiveHeight, FollowsTheFitRules) {
    const RootCase& c = GetParam();
    Player player;
    // The size is set before the root is created, because a root already scales itself when it
    // wakes. Being declared after the player, the scope also ends before the player does.
    ScreenScope screen(c.screenWidth, c.screenHeight);
    auto root = GameObject::Create("UI Root")->AddComponent<UIRoot>();
    root->SetManualWidth(1280);
    root->SetManualHeight(720);
    root->SetFitWidth(c.fitWidth);
    root->SetFitHeight(c.fitHeight);
    EXPECT_EQ(root->GetActiveHeight(), c.expectedHeight);
    // The width follows from the rounded height and the screen's aspect. For 1000 x 777, the
    // height 994.56 becomes 995, and 995 * 1000 / 777 = 1280.57 gives 1281, one more than the
    // design width.
    EXPECT_EQ(root->GetActiveWidth(), c.expectedWidth);
}

INSTANTIATE_TEST_SUITE_P(Cases, RootActiveHeight, testing::ValuesIn(kRootCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Root, ScalesItsTreeToTwoWorldUnitsOfHeight) {
    Player player;
    ScreenScope screen(1200, 900);
    auto root = GameObject::Create("UI Root")->AddComponent<UIRoot>();
    // No size or fit rule has been set yet, so this also pins the default design height of 720.
    EXPECT_EQ(root->GetTransform().GetLocalScale(), Vector3::one * (2.0f / 720.0f))
        << "scaled when it wakes";
    root->SetFitWidth(true); // 960 high on this screen
    // The new fit rule is expected in the scale only after a frame has run; 1280 * 900 / 1200 =
    // 960.
    player.Step(0.1f);
    EXPECT_EQ(root->GetTransform().GetLocalScale(), Vector3::one * (2.0f / 960.0f))
        << "and every frame";
}

TEST(Root, RefusesDesignSizesBelowOne) {
    Player player;
    auto root = GameObject::Create("UI Root")->AddComponent<UIRoot>();
    EXPECT_THROW(root->SetManualWidth(0), ArgumentOutOfRangeException);
    EXPECT_THROW(root->SetManualHeight(-5), ArgumentOutOfRangeException);
    // A refused size leaves the old one in place, here the defaults.
    EXPECT_EQ(root->GetManualWidth(), 1280);
    EXPECT_EQ(root->GetManualHeight(), 720);
}

TEST(Panel, FinalClipRegion) {
    Player player;
    ScreenScope screen(2400, 1080);
    auto rootObject = GameObject::Create("UI Root");
    rootObject->AddComponent<UIRoot>(); // fit height: 720 high, 1600 wide on this screen
    auto panelObject = GameObject::Create("Panel");
    panelObject->GetTransform().SetParent(ObjectPtr<Transform>(&rootObject->GetTransform()));
    auto panel = panelObject->AddComponent<UIPanel>();
    // x and y are the region's centre, z and w its size. The clip offset moves only the centre: 10
    // + 5 = 15 and -20 + 7 = -13, while 400 x 300 stays.
    panel->SetBaseClipRegion(Vector4(10.0f, -20.0f, 400.0f, 300.0f));
    panel->SetClipOffset(Vector2(5.0f, 7.0f));

    // No clipping mode has been set, so the base region and the offset play no part yet.
    EXPECT_EQ(panel->GetFinalClipRegion(), Vector4(0.0f, 0.0f, 1600.0f, 720.0f))
        << "without clipping: the root's view";
    for (UIClipping mode :
         {UIClipping::SoftClip, UIClipping::TextureMask, UIClipping::ConstrainButDontClip}) {
        panel->SetClipping(mode);
        EXPECT_EQ(panel->GetFinalClipRegion(), Vector4(15.0f, -13.0f, 400.0f, 300.0f));
    }

    // A root exists in the scene, but this panel is not below it, so the result is in screen
    // pixels and not in the root's 1600 x 720.
    auto loose = GameObject::Create("Loose")->AddComponent<UIPanel>();
    EXPECT_EQ(loose->GetFinalClipRegion(), Vector4(0.0f, 0.0f, 2400.0f, 1080.0f))
        << "without a root: the screen";

    EXPECT_THROW(panel->SetBaseClipRegion(Vector4(0.0f, 0.0f, -1.0f, 5.0f)),
                 ArgumentOutOfRangeException);
    // One negative component is enough for the pair to be refused; zero passes, as x shows nothing
    // wrong here.
    EXPECT_THROW(panel->SetClipSoftness(Vector2(0.0f, -2.0f)), ArgumentOutOfRangeException);
    panel->SetClipSoftness(Vector2(8.0f, 2.0f));
    EXPECT_EQ(panel->GetClipSoftness(), Vector2(8.0f, 2.0f));
}

} // namespace
