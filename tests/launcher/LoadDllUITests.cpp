// The loading screen's operations as the game logic calls them, its background choice and the
// system message box, on a launcher whose start-up stops at a failed update-information request.
#include "platform/engine/Application.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/engine/assets/Texture2D.h"
#include "platform/io/File.h"
#include "platform/ui/UIInput.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIProgressBar.h"
#include "platform/ui/UITexture.h"
#include "src/launcher/LoadDll.h"
#include "src/launcher/LoadDllUI.h"
#include "src/launcher/UI_SystemMessageBoxWnd.h"
#include "tests/launcher/LaunchWorld.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace {

using engine::ObjectPtr;
using launchtest::LaunchWorld;

// A launcher whose screen is up and idle: the info server answers 404.
class IdleScreen {
public:
    // Puts the start-up into a known resting state: the 404 makes the update-information request
    // fail, and the launcher logs that and goes no further while its loading screen stays up. The
    // wait is an EXPECT, so a launcher that never logs the line fails the test but lets its body
    // run on.
    IdleScreen() {
        world.Server().SetReply("{}", 404);
        world.Start();
        EXPECT_TRUE(world.RunUntil([&] { return world.Logged("Get update info failed"); }));
    }
    // Nothing checks the lookups, so the path must name an existing part that carries a UILabel.
    ObjectPtr<ui::UILabel> Label(const std::string& path) const {
        return world.ScreenPart(path)->GetComponent<ui::UILabel>();
    }
    // Reads the part's own flag, not its parents'. The tips line can therefore count as active
    // while "Panel/Anchor_B" above it is still hidden, which the Reset test relies on.
    bool Active(const std::string& path) const { return world.ScreenPart(path)->ActiveSelf(); }
    ObjectPtr<ui::UISlider> Bar() const {
        return world.ScreenPart("Panel/Anchor_B/ProgressBar")->GetComponent<ui::UISlider>();
    }

    LaunchWorld world;
};

// The steps share one screen and run in order, so each expected bar value depends on the steps
// before it: 0.25 from the second step must survive the third and fourth, and 0.123456 must
// survive the negative value.
TEST(LoadDllUITests, ResetShowsWhatIsGivenAndKeepsTheBarForZero) {
    IdleScreen screen;
    // The first step gives no bar value to a new screen, so the label is still empty. Later the
    // label shows the value times 100 with two decimals: 0.123456 gives 12.3456, shown as 12.35.
    const struct {
        const char* msg;
        const char* tip;
        std::optional<float> bar;
        bool messageShown, tipShown;
        float barAfter;
        const char* labelAfter;
    } steps[] = {
        {"", "", std::nullopt, false, false, 0.0f, ""},
        {"M1", "T1", 0.25f, true, true, 0.25f, "loading... 25.00 %"},
        {"", "T2", 0.0f, false, true, 0.25f, "loading... 25.00 %"},         // 0 keeps the bar
        {"M3", "", std::nullopt, true, false, 0.25f, "loading... 25.00 %"}, // none keeps it too
        {"", "", 0.123456f, false, false, 0.123456f, "loading... 12.35 %"},
        {"", "", -0.5f, false, false, 0.123456f, "loading... 12.35 %"},
    };
    for (const auto& s : steps) {
        LoadDllUI::Reset(s.msg, s.tip, s.bar);
        SCOPED_TRACE(std::string(s.msg) + "/" + s.tip);
        EXPECT_EQ(screen.Active("Panel/Message"), s.messageShown);
        EXPECT_EQ(screen.Active("Panel/Anchor_B/_@Tips"), s.tipShown);
        // An empty text hides its part, so the label is compared only when shown; what a hidden
        // label still holds is left open.
        if (s.messageShown) {
            EXPECT_EQ(screen.Label("Panel/Message/Panel/_@Content")->GetText(), s.msg);
        }
        if (s.tipShown) {
            EXPECT_EQ(screen.Label("Panel/Anchor_B/_@Tips")->GetText(), s.tip);
        }
        EXPECT_FLOAT_EQ(screen.Bar()->GetValue(), s.barAfter);
        EXPECT_EQ(screen.Label("Panel/Anchor_B/ProgressBar/Label")->GetText(), s.labelAfter);
    }

    // The two-argument form: the texts only, the bar as it was.
    LoadDllUI::Reset("M", "T");
    // The last step of the table hid both texts, so seeing the message here proves that this call
    // showed it.
    EXPECT_TRUE(screen.Active("Panel/Message"));
    EXPECT_EQ(screen.Label("Panel/Anchor_B/_@Tips")->GetText(), "T");
    EXPECT_FLOAT_EQ(screen.Bar()->GetValue(), 0.123456f);
}

// Two ways of hiding are kept apart here: the progress root and the background are switched as
// whole objects, the bar and tips as components on objects that stay active.
TEST(LoadDllUITests, ProgressRootAndProgressBarSwitches) {
    IdleScreen screen;
    // The failed request stops the launcher before it loads code, so the progress root has not
    // been shown yet.
    EXPECT_FALSE(LoadDllUI::IsLoadDll());
    EXPECT_FALSE(screen.Active("Panel/Anchor_B"));
    // Sets the bar to 0.5 first, so that the 0 read below can only come from ShowProgressRoot.
    // Reset itself could not do that, as it ignores a bar value of 0.
    LoadDllUI::Reset("", "tip", 0.5f);
    LoadDllUI::ShowProgressRoot(true);
    EXPECT_TRUE(LoadDllUI::IsLoadDll());
    EXPECT_TRUE(screen.Active("Panel/Anchor_B"));
    EXPECT_FLOAT_EQ(screen.Bar()->GetValue(), 0.0f);

    LoadDllUI::HideProgressBar();
    EXPECT_FALSE(screen.Bar()->IsEnabled());
    EXPECT_FALSE(screen.Label("Panel/Anchor_B/_@Tips")->IsEnabled());
    EXPECT_TRUE(screen.Active("Panel/Anchor_B/ProgressBar")) << "the objects stay";

    LoadDllUI::ShowTexBg(false);
    EXPECT_FALSE(screen.Active("Panel/Background"));
    LoadDllUI::ShowTexBg(true);
    EXPECT_TRUE(screen.Active("Panel/Background"));
}

// Follows one retry action through its life: replaced by a newer one, run by the button, run
// again, and finally out of reach once the screen is gone.
TEST(LoadDllUITests, RetryKeepsTheNewestActionUntilHide) {
    IdleScreen screen;
    int first = 0;
    int second = 0;
    // Two calls without a click between them: the second replaces both the text and the action,
    // and nothing is queued, so `first` must stay 0.
    LoadDllUI::Retry("once", [&] { ++first; });
    LoadDllUI::Retry("twice", [&] { ++second; });
    EXPECT_TRUE(screen.Active("Panel/Message"));
    EXPECT_EQ(screen.Label("Panel/Message/Panel/_@Content")->GetText(), "twice");

    const auto ok = screen.world.ScreenPart("Panel/Message/Panel/BtnOk");
    // The click acts at once: the panel is hidden and the action has run with no frame stepped in
    // between.
    EXPECT_TRUE(ui::UIInput::Click(ok));
    EXPECT_FALSE(screen.Active("Panel/Message"));
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    // Reset brings the panel back without naming an action, so the second click shows whether the
    // earlier one was kept.
    LoadDllUI::Reset("again", "", std::nullopt); // the panel shows again
    EXPECT_TRUE(ui::UIInput::Click(ok)) << "the action stays set";
    EXPECT_EQ(second, 2);

    LoadDllUI::Hide();
    // Steps two frames before looking, which leaves room for a removal that completes at the end
    // of a frame.
    screen.world.Frames(2);
    EXPECT_FALSE(screen.world.Screen());
    EXPECT_FALSE(engine::Object::FindObjectOfType<LoadDll>());
    // From here on there is no screen. The calls must do nothing rather than fail, and IsLoadDll
    // stays false even after ShowProgressRoot(true).
    LoadDllUI::Hide(); // nothing more happens
    LoadDllUI::Reset("after", "after", 0.5f);
    LoadDllUI::ShowProgressRoot(true);
    EXPECT_FALSE(LoadDllUI::IsLoadDll());
    EXPECT_EQ(second, 2);
}

TEST(LoadDllUITests, YooAssetUrlFollowsTheLocalAssetSetting) {
    // The server row takes "day1" from the reply's folder. The local rows show that a slash is
    // added only when the folder lacks one, so "<tmp>" and "<tmp>/" give the same address.
    const struct {
        const char* what;
        bool localAsset;
        std::string folder; // "<tmp>" stands for an existing folder
        std::string expected;
        bool errorLogged;
    } cases[] = {
        {"resource server", false, "", "<server>/day1/Abs/Android/", false},
        {"existing folder", true, "<tmp>", "file://<tmp>/", false},
        {"existing folder with its slash", true, "<tmp>/", "file://<tmp>/", false},
        {"missing folder: logged, still built", true, "/no/such/folder", "file:///no/such/folder/",
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        LaunchWorld world;
        world.Server().SetReply(launchtest::Reply(2));
        world.ServeSignedCode();
        // Holds the launcher in the middle of the code download: the reply has been read, but the
        // start-up cannot finish and take the screen away before the address is checked.
        world.Server().StallCodeBundle(true);
        // Replaces the first occurrence of each placeholder, which is enough because no text in
        // the table repeats one.
        auto expand = [&](std::string text) {
            for (const auto& [from, to] :
                 {std::pair<std::string, std::string>{"<tmp>", world.Root().Path()},
                  {"<server>", world.Server().Base()}}) {
                if (const auto at = text.find(from); at != std::string::npos) {
                    text.replace(at, from.size(), to);
                }
            }
            return text;
        };
        // Written for each row, the server one included, so a path from an earlier row cannot
        // carry over, and before Start so that the launcher finds it.
        engine::PlayerPrefs::SetString("Local_AssetBundlePath", expand(c.folder));
        world.Start(c.localAsset ? R"({"m_useLocalAsset": true})" : "{}");
        // A request for the code bundle proves that the reply was read, and the address depends on
        // its folder. Without that the checks below would mean nothing, hence the ASSERT.
        ASSERT_TRUE(world.RunUntil([&] { return world.Server().CodeHits() == 1; }));
        EXPECT_EQ(LoadDllUI::YooAssetUrl(), expand(c.expected));
        EXPECT_EQ(world.LoggedError("AsssetBundle 路径不正确，Config重新设置"), c.errorLogged);
    }
}

TEST(LoadDllUITests, BackgroundOfThePickedIndexElseBackgroundOne) {
    // The screen is 1000 high, so a width of 1920 gives 1.92, which is raised to 2.2222, while
    // 3000 gives 3.0 and is kept: the aspect follows the screen but does not fall below 2.2222.
    const struct {
        const char* what;
        std::vector<int> persisted; // background indexes stored in the persistent folder
        bool damaged;               // the stored files do not open as bundles
        int screenWidth;
        int shownWidth; // 10 + index for stored ones (0: the picked one's), 3 for the package's
        float aspect;
    } cases[] = {
        {"the picked one is stored", {1, 2, 3}, false, 1920, 0, 2.2222f},
        {"only background 1 is stored", {1}, false, 1920, 11, 2.2222f},
        {"nothing stored: the package's, on a wide screen", {}, false, 3000, 3, 3.0f},
        {"the stored ones do not open", {1, 2, 3}, true, 1920, 3, 2.2222f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        LaunchWorld world;
        // With the request failing, no background is downloaded; the picture can come only from
        // the stored files or the package.
        world.Server().SetReply("{}", 404);
        for (int i : c.persisted) {
            // The width tells which file was shown: background 1 is 11 wide, 2 is 12 and 3 is 13,
            // against 3 for the package's.
            const std::string bytes =
                c.damaged ? std::string("damaged") : launchtest::BackgroundBundle(i, 10 + i);
            io::File::WriteAllBytes(world.DataPath("bg_loading_" + std::to_string(i)),
                                    io::Bytes(bytes.begin(), bytes.end()));
        }
        // Set before Start, so the screen is laid out for this size from its first frame.
        engine::Screen::SetSize(c.screenWidth, 1000);
        world.Start();
        world.Frames(1);
        // The picked index is read from the last character of the path, which works only for
        // one-digit indexes. A path ending in '2' gives 2, and the first row then expects a width
        // of 12.
        const int a = LoadDllUI::PersistLoadingBgPath().back() - '0';
        const int expectedWidth = c.shownWidth == 0 ? 10 + a : c.shownWidth;
        // Loading takes some frames, and until it ends there may be no texture or another one, so
        // the wait is for the expected width and not just for a picture.
        const bool shown = world.RunUntil([&] {
            const auto texture = world.ScreenPart("Panel/Background")
                                     ->GetComponent<ui::UITexture>()
                                     ->GetMainTexture();
            return texture && texture->Width() == expectedWidth;
        });
        // The screen size is global. It is put back before the ASSERT, since a failed ASSERT
        // leaves the test at once and would pass the changed size on to later tests.
        engine::Screen::SetSize(1920, 1080);
        ASSERT_TRUE(shown) << "picked " << a;
        const auto bg = world.ScreenPart("Panel/Background")->GetComponent<ui::UITexture>();
        EXPECT_EQ(bg->GetKeepAspectRatio(), ui::AspectRatioSource::BasedOnHeight);
        EXPECT_NEAR(bg->GetAspectRatio(), c.aspect, 1e-4);
    }
}

TEST(LoadDllUITests, BackgroundThatCannotBeReachedIsLoggedAsInformation) {
    LaunchWorld world;
    world.Server().SetReply("{}", 404);
    // LaunchWorld has already laid out the package, so the picture is taken away afterwards, but
    // before Start reads it.
    std::filesystem::remove(world.Root() / "pkg/assets/image/bg_loading_1");
    world.Start();
    const std::string url =
        "jar:file://" + engine::Application::PackagePath() + "!/assets/image/bg_loading_1";
    // The launcher names the file by its address inside the package, not by the folder path just
    // removed, so the log is searched for that form.
    ASSERT_TRUE(world.RunUntil([&] { return world.Logged(", url: " + url); }));
    EXPECT_TRUE(world.LoggedInfo("Get error: ")) << "the read failed to connect";
    EXPECT_TRUE(world.LoggedInfo(", url: " + url));
    EXPECT_FALSE(world.LoggedError(", url: " + url));
    EXPECT_TRUE(world.Screen()) << "the screen keeps its template picture";
}

// Each box goes through open, click and one more frame. Both counters are checked after each click
// to show that one button does not run the other's action.
TEST(LoadDllUITests, SystemMessageBoxTitlesAndButtons) {
    IdleScreen screen;
    int confirmed = 0;
    int closed = 0;
    auto open = [&](const std::string& title) {
        const auto box = UI_SystemMessageBoxWnd::Show(
            title, "body", [&] { ++confirmed; }, [&] { ++closed; });
        screen.world.Frames(1); // the buttons are bound at the box's first frame
        return box;
    };
    // Takes the box by its handle and reads its transform, so it may be used only while the box
    // exists; the child must exist too.
    auto part = [](const ObjectPtr<UI_SystemMessageBoxWnd>& box, const char* name) {
        return ObjectPtr<engine::GameObject>(&box->GetTransform().Find(name)->GetGameObject());
    };

    // An empty title is replaced by "Hint"; the third part of the test shows a given title
    // unchanged.
    auto box = open("");
    ASSERT_TRUE(box);
    EXPECT_EQ(part(box, "Title")->GetComponent<ui::UILabel>()->GetText(), "Hint");
    EXPECT_EQ(part(box, "Content")->GetComponent<ui::UILabel>()->GetText(), "body");
    EXPECT_EQ(box->GetTransform().GetParent()->GetGameObject().GetName(), "Camera");
    EXPECT_TRUE(ui::UIInput::Click(part(box, "BtnConfirm")));
    screen.world.Frames(1);
    // The handle tests false once the object behind it is destroyed, so this checks that the box
    // itself is gone, not merely hidden.
    EXPECT_FALSE(box);
    EXPECT_EQ(confirmed, 1);
    EXPECT_EQ(closed, 0);

    box = open("Title");
    EXPECT_EQ(part(box, "Title")->GetComponent<ui::UILabel>()->GetText(), "Title");
    EXPECT_TRUE(ui::UIInput::Click(part(box, "BtnClose")));
    screen.world.Frames(1);
    EXPECT_FALSE(box);
    EXPECT_EQ(confirmed, 1);
    EXPECT_EQ(closed, 1);

    // Without actions the buttons only close the box.
    box = UI_SystemMessageBoxWnd::Show("t", "c", nullptr, nullptr);
    // This box does not come from `open`, so the frame that binds its buttons has to be stepped
    // here.
    screen.world.Frames(1);
    // The click must still be taken although there is no action to call, and the box must close.
    // Only the close button is tried this way.
    EXPECT_TRUE(ui::UIInput::Click(part(box, "BtnClose")));
    screen.world.Frames(1);
    EXPECT_FALSE(box);
}

} // namespace
