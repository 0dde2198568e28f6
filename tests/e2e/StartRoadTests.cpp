// The start-up road in-process: the player's own session on content made for each test, served
// by a scripted loopback server, stepped with a fixed frame time. Each case needs a process of
// its own (a code image loads once per process), as CTest runs them.
#include "platform/engine/Application.h"
#include "platform/engine/Object.h"
#include "platform/engine/Time.h"
#include "platform/engine/assets/TextAsset.h"
#include "platform/engine/assets/Texture2D.h"
#include "platform/io/File.h"
#include "platform/net/BundleCache.h"
#include "platform/ui/UIInput.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIProgressBar.h"
#include "platform/ui/UITexture.h"
#include "sample/content/SignedBundle.h"
#include "sample/content/SigningKey.h"
#include "sample/content/ZipWriter.h"
#include "src/launcher/LoadDll.h"
#include "src/launcher/LoadDllUI.h"
#include "src/launcher/LogConsole.h"
#include "src/launcher/UI_SystemMessageBoxWnd.h"
#include "tests/e2e/E2eSupport.h"
#include "tests/e2e/Road.h"

#include <gtest/gtest.h>

namespace {

using e2e::kCodeBundlePath;
using e2e::kInfoPath;

// The component the game-logic image defines is known here only by its object.
bool GameLogicRunning() {
    return static_cast<bool>(engine::GameObject::Find("GameCore(Clone)"));
}

bool StartUpFinished() {
    return engine::Application::IsQuitRequested();
}

std::string LabelText(const std::string& path) {
    engine::GameObject* part = e2e::ScreenPart(path);
    if (part == nullptr) {
        return "(missing)";
    }
    const auto label = part->GetComponent<ui::UILabel>();
    return label ? label->GetText() : "(no label)";
}

bool ShownInHierarchy(const std::string& path) {
    engine::GameObject* part = e2e::ScreenPart(path);
    return part != nullptr && part->ActiveInHierarchy();
}

const std::string kRetryText = "网络出现问题，资源服务器无法连接，请确认网络后重试。是否重新连接？";

TEST(StartRoad, WebStartHandsOverAndASecondHideChangesNothing) {
    e2e::ServedContent content;
    e2e::LogLines log;
    e2e::Road road(e2e::StartOptions(content.Layout(), content.DataFolder()));

    // Watch the bar while the code bundle downloads: it never passes the first tenth.
    float highestDuringDownload = 0.0f;
    bool backgroundShown = false;
    ASSERT_TRUE(road.RunUntil([&] {
        if (const auto* bar = e2e::ScreenPart("Panel/Anchor_B/ProgressBar");
            bar != nullptr && !GameLogicRunning()) {
            highestDuringDownload =
                std::max(highestDuringDownload, bar->GetComponent<ui::UISlider>()->GetValue());
        }
        if (const auto* bg = e2e::ScreenPart("Panel/Background")) {
            backgroundShown =
                backgroundShown || bg->GetComponent<ui::UITexture>()->GetMainTexture();
        }
        return StartUpFinished();
    }));
    EXPECT_EQ(engine::Application::QuitExitCode(), 0);
    EXPECT_TRUE(GameLogicRunning());
    EXPECT_TRUE(backgroundShown);
    EXPECT_LE(highestDuringDownload, 0.1f + 1e-6f);
    EXPECT_TRUE(log.Has("Get update info succeed, text: "));
    EXPECT_TRUE(log.Has("==name==>HotFix.dll.bytes"));
    EXPECT_TRUE(log.Has("GameCore: start-up finished"));
    // A bundle fetched when used, downloaded on demand through the bundle loader.
    EXPECT_TRUE(log.Has("Start download: art/tex_149"));
    EXPECT_TRUE(log.Has("GameCore: on-demand bundle art/tex_149 loaded, tex_149 says: "));
    EXPECT_TRUE(log.Has("GameCore: on-demand bundle art/tex_149 released, unloaded"));
    // The game logic's asset items, through its package hook over the bundle loader.
    EXPECT_TRUE(log.Has("Localized text loaded succeed"));
    EXPECT_TRUE(log.Has("GameCore: asset items, \"Hint\" is \"提示\""));
    EXPECT_TRUE(log.Has("GameCore: asset items, the loading screen shows bg_asset (80 x 36)"));
    EXPECT_TRUE(log.Has("GameCore: asset items, local bundle \"welcome\" says: "));
    // Lua from the signed Lua bundle: a component's frames and a message through the Lua codec.
    EXPECT_TRUE(log.Has("Lua: main module loaded"));
    EXPECT_TRUE(log.Has("Lua: DemoSpinner.Update frame 3, x = 3.0"));
    EXPECT_TRUE(log.Has("Lua: DispatchMsg id 1001: seq 42"));
    EXPECT_TRUE(log.Has("LuaStage: Lua manager disposed"));
    EXPECT_EQ(content.Server().Hits(kInfoPath), 1);
    EXPECT_EQ(content.Server().Hits(kCodeBundlePath), 1);

    // The game logic's Hide removed the screen, unloaded the code bundle and the launcher.
    EXPECT_EQ(e2e::LoadingScreen(), nullptr);
    EXPECT_FALSE(LoadDll::CodeBundle());
    EXPECT_FALSE(engine::Object::FindObjectOfType<LoadDll>());
    // Web mode keeps the bundle in the cache at the reply's version.
    const auto url = content.Server().Url() + kCodeBundlePath;
    EXPECT_EQ(net::BundleCache::Default().Versions(url), std::vector<std::uint32_t>{1});

    // A second Hide, and the game logic's other calls after it, change nothing.
    LoadDllUI::Hide();
    LoadDllUI::Reset("late", "late", 0.5f);
    road.Run(3);
    EXPECT_EQ(e2e::LoadingScreen(), nullptr);
    EXPECT_TRUE(GameLogicRunning());
    EXPECT_TRUE(engine::GameObject::Find("UI Root/Camera"));
    EXPECT_FALSE(LoadDll::LoadAsset<engine::TextAsset>("HotFix.dll.bytes"));
}

TEST(StartRoad, MaintenanceShowsTheMessageBoxAndStops) {
    sample::UpdateInfo info;
    info.serverStatus = 1;
    e2e::ServedContent content(info);
    e2e::Road road(e2e::StartOptions(content.Layout(), content.DataFolder()));

    ASSERT_TRUE(road.RunUntil([] {
        return static_cast<bool>(engine::Object::FindObjectOfType<UI_SystemMessageBoxWnd>());
    }));
    road.Run(200);
    const auto box = engine::Object::FindObjectOfType<UI_SystemMessageBoxWnd>();
    ASSERT_TRUE(box);
    const auto title = box->GetTransform().Find("Title");
    const auto text = box->GetTransform().Find("Content");
    ASSERT_TRUE(title && text);
    EXPECT_EQ(title->GetGameObject().GetComponent<ui::UILabel>()->GetText(), "提示");
    EXPECT_EQ(text->GetGameObject().GetComponent<ui::UILabel>()->GetText(), "停服维护中稍后再试!");
    // Nothing further: no code bundle, no background refresh; the loading screen stays.
    EXPECT_EQ(content.Server().Hits(kCodeBundlePath), 0);
    for (int index = 1; index <= 3; ++index) {
        EXPECT_EQ(content.Server().Hits(e2e::BackgroundPath(index)), 0);
    }
    EXPECT_NE(e2e::LoadingScreen(), nullptr);
    EXPECT_FALSE(GameLogicRunning());

    // Its buttons only close it.
    ui::UIInput::Click(engine::ObjectPtr<engine::GameObject>(
        &box->GetTransform().Find("BtnClose")->GetGameObject()));
    road.Run(2);
    EXPECT_FALSE(engine::Object::FindObjectOfType<UI_SystemMessageBoxWnd>());
    road.Run(50);
    EXPECT_EQ(content.Server().Hits(kCodeBundlePath), 0);
}

struct InfoFault {
    const char* name;
    e2e::Rule rule;
};

class FailedUpdateInformation : public testing::TestWithParam<InfoFault> {};

// A failed request is logged, and nothing else happens: no retry, no code bundle, the loading
// screen stays.
TEST_P(FailedUpdateInformation, IsLoggedAndEndsTheStart) {
    e2e::ServedContent content;
    e2e::Rule rule = GetParam().rule;
    rule.times = -1;
    content.Server().SetRule(kInfoPath, rule);
    e2e::LogLines log;
    e2e::Road road(e2e::StartOptions(content.Layout(), content.DataFolder()));

    ASSERT_TRUE(road.RunUntil([&] { return log.Has("Get update info failed, error: "); }));
    road.Run(300);
    EXPECT_EQ(log.StartingWith("Get update info failed, error: ").size(), 1u);
    EXPECT_TRUE(log.Has("Get error: "));
    EXPECT_FALSE(log.Has("Get update info succeed"));
    EXPECT_EQ(content.Server().Hits(kInfoPath), 1);
    EXPECT_EQ(content.Server().Hits(kCodeBundlePath), 0);
    EXPECT_NE(e2e::LoadingScreen(), nullptr);
    EXPECT_FALSE(ShownInHierarchy("Panel/Message"));
    EXPECT_FALSE(GameLogicRunning());
    EXPECT_FALSE(engine::Application::IsQuitRequested());
}

INSTANTIATE_TEST_SUITE_P(Faults, FailedUpdateInformation,
                         testing::Values(InfoFault{"NotFound", {e2e::Fault::Status, 404}},
                                         InfoFault{"ServerError", {e2e::Fault::Status, 503}},
                                         InfoFault{"Dropped", {e2e::Fault::Drop}},
                                         InfoFault{"Truncated", {e2e::Fault::Truncate, 200, 10}}),
                         [](const testing::TestParamInfo<InfoFault>& info) {
                             return info.param.name;
                         });

TEST(StartRoad, LocalLoadTypeUsesThePackagedBundle) {
    sample::UpdateInfo info;
    info.resLoadType = sample::LoadType::Local;
    e2e::ServedContent content(info);
    e2e::Road road(e2e::StartOptions(content.Layout(), content.DataFolder()));

    bool barShown = false;
    ASSERT_TRUE(road.RunUntil([&] {
        barShown = barShown || (!GameLogicRunning() && LoadDllUI::IsLoadDll());
        return StartUpFinished();
    }));
    EXPECT_TRUE(GameLogicRunning());
    EXPECT_FALSE(barShown);
    EXPECT_EQ(content.Server().Hits(kCodeBundlePath), 0);
    for (int index = 1; index <= 3; ++index) {
        EXPECT_EQ(content.Server().Hits(e2e::BackgroundPath(index)), 0) << index;
    }
    EXPECT_FALSE(io::File::Exists(content.DataFolder() + "/bgVersion.dat"));
}

TEST(StartRoad, DebugLoadTypeCreatesTheConsoleAndBypassesTheCache) {
    sample::UpdateInfo info;
    info.resLoadType = sample::LoadType::Debug;
    e2e::ServedContent content(info);
    e2e::Road road(e2e::StartOptions(content.Layout(), content.DataFolder()));

    ASSERT_TRUE(road.RunUntil(StartUpFinished));
    EXPECT_TRUE(GameLogicRunning());
    const auto console = engine::Object::FindObjectOfType<LogConsole>();
    ASSERT_TRUE(console);
    EXPECT_FALSE(console->Lines().empty());
    EXPECT_EQ(content.Server().Hits(kCodeBundlePath), 1);
    const auto url = content.Server().Url() + kCodeBundlePath;
    EXPECT_TRUE(net::BundleCache::Default().Versions(url).empty());
}

// A download that stops making progress is aborted after 60 s of frame time; the retry panel's
// OK starts a new attempt, which succeeds.
TEST(StartRoad, StalledCodeDownloadIsAbortedAndRetried) {
    e2e::ServedContent content;
    content.Server().SetRule(kCodeBundlePath, {e2e::Fault::Stall, 200, 4000, 1});
    e2e::Road road(e2e::StartOptions(content.Layout(), content.DataFolder()));
    const auto bar = [] {
        const auto* part = e2e::ScreenPart("Panel/Anchor_B/ProgressBar");
        return part ? part->GetComponent<ui::UISlider>()->GetValue() : 0.0f;
    };

    // Short frames until the first part has arrived (however long the machine takes), so that
    // the stall is measured from the last progress.
    ASSERT_TRUE(road.RunUntil([&] { return bar() > 0.0f; }, 5000, 0.01f));
    const float barDuringStall = bar();
    const float progressAt = engine::Time::ElapsedTime();
    EXPECT_LE(barDuringStall, 0.1f);
    EXPECT_TRUE(LoadDllUI::IsLoadDll());
    EXPECT_EQ(LabelText("Panel/Anchor_B/ProgressBar/Label").rfind("loading... ", 0), 0u);

    constexpr float kFrame = 0.5f;
    ASSERT_TRUE(road.RunUntil([] { return ShownInHierarchy("Panel/Message"); }, 1000, kFrame));
    const float stalled = engine::Time::ElapsedTime() - progressAt;
    EXPECT_GT(stalled, 60.0f);
    EXPECT_LE(stalled, 60.0f + 3 * kFrame);
    EXPECT_EQ(LabelText("Panel/Message/Panel/_@Content"), kRetryText);
    EXPECT_FALSE(GameLogicRunning());
    EXPECT_EQ(content.Server().Hits(kCodeBundlePath), 1);

    ASSERT_TRUE(ui::UIInput::Click(
        engine::ObjectPtr<engine::GameObject>(e2e::ScreenPart("Panel/Message/Panel/BtnOk"))));
    EXPECT_FALSE(ShownInHierarchy("Panel/Message"));
    ASSERT_TRUE(road.RunUntil(StartUpFinished, 1000, kFrame));
    EXPECT_TRUE(GameLogicRunning());
    EXPECT_EQ(content.Server().Hits(kCodeBundlePath), 2);
}

// The picked background is fetched beside the code bundle and stored with its version for a
// later start.
TEST(StartRoad, BackgroundRefreshStoresTheBundleAndItsVersion) {
    sample::UpdateInfo info;
    info.bgVersion = "3,4,5";
    e2e::ServedContent content(info);
    // Hold the code bundle until the refresh is written, so that Hide cannot cut it short.
    content.Server().SetRule(kCodeBundlePath, {e2e::Fault::Stall, 200, 0, 1});
    const std::string versionFile = content.DataFolder() + "/bgVersion.dat";
    e2e::Road road(e2e::StartOptions(content.Layout(), content.DataFolder()));

    ASSERT_TRUE(road.RunUntil([&] { return io::File::Exists(versionFile); }));
    content.Server().Release();
    ASSERT_TRUE(road.RunUntil(StartUpFinished));

    int stored = 0;
    for (int index = 1; index <= 3; ++index) {
        const std::string file = content.DataFolder() + "/bg_loading_" + std::to_string(index);
        if (!io::File::Exists(file)) {
            EXPECT_EQ(content.Server().Hits(e2e::BackgroundPath(index)), 0) << index;
            continue;
        }
        ++stored;
        EXPECT_EQ(content.Server().Hits(e2e::BackgroundPath(index)), 1) << index;
        EXPECT_EQ(io::File::ReadAllBytes(file),
                  io::File::ReadAllBytes(content.Layout().BackgroundFile("v1", index)));
        std::string expected = "0,0,0";
        expected[static_cast<std::size_t>(2 * (index - 1))] = "345"[index - 1];
        EXPECT_EQ(io::File::ReadAllText(versionFile), expected);
    }
    EXPECT_EQ(stored, 1);
}

// A downloaded bundle whose signature does not match is not used: the player sees the retry
// panel, and the next attempt fetches the bundle again.
TEST(StartRoad, TamperedCodeBundleIsRefused) {
    e2e::ServedContent content;
    const auto& layout = content.Layout();
    const std::string bundleFile = layout.CodeBundleFile("v1");
    const io::Bytes good = io::File::ReadAllBytes(bundleFile);
    auto entries = sample::CodeBundleEntries(FLOORGLOW_SAMPLE_IMAGE,
                                             sample::SigningKey::LoadOrCreate(layout.keyFile));
    entries[1].bytes.push_back(' '); // GameCore.prefab changed after signing
    sample::WriteZip(bundleFile, entries);

    e2e::LogLines log;
    e2e::Road road(e2e::StartOptions(layout, content.DataFolder()));
    ASSERT_TRUE(road.RunUntil([] { return ShownInHierarchy("Panel/Message"); }));
    EXPECT_EQ(LabelText("Panel/Message/Panel/_@Content"), kRetryText);
    EXPECT_TRUE(log.Has("Code bundle " + content.Server().Url() + kCodeBundlePath +
                        " failed verification: "));
    EXPECT_FALSE(log.Has("==name==>HotFix.dll.bytes") && GameLogicRunning());
    EXPECT_FALSE(GameLogicRunning());
    const auto url = content.Server().Url() + kCodeBundlePath;
    EXPECT_TRUE(net::BundleCache::Default().Versions(url).empty());

    // The publisher puts the right bundle back; OK fetches it again and the start goes on.
    io::File::WriteAllBytes(bundleFile, good);
    ASSERT_TRUE(ui::UIInput::Click(
        engine::ObjectPtr<engine::GameObject>(e2e::ScreenPart("Panel/Message/Panel/BtnOk"))));
    ASSERT_TRUE(road.RunUntil(StartUpFinished));
    EXPECT_TRUE(GameLogicRunning());
    EXPECT_EQ(content.Server().Hits(kCodeBundlePath), 2);
}

} // namespace
