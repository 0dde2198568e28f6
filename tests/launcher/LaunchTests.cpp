// The start-up road against a loopback info and resource server: update information, the three
// load types, the bundle cache, stalls and retries, the background refresh and the refusal of
// code bundles that do not carry the publisher's signature.
#include "platform/android/JavaClassRegistry.h"
#include "platform/engine/AssetBundle.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/engine/Random.h"
#include "platform/engine/assets/TextAsset.h"
#include "platform/engine/assets/Texture2D.h"
#include "platform/io/File.h"
#include "platform/net/BundleCache.h"
#include "platform/ui/UIInput.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIProgressBar.h"
#include "platform/ui/UITexture.h"
#include "src/launcher/LoadDll.h"
#include "src/launcher/LoadDllUI.h"
#include "src/launcher/LogConsole.h"
#include "src/launcher/UI_SystemMessageBoxWnd.h"
#include "tests/launcher/LaunchWorld.h"

#include <cstdint>
#include <filesystem>
#include <gtest/gtest.h>
#include <regex>
#include <sys/stat.h>

namespace {

using engine::ObjectPtr;
using launchtest::LaunchWorld;
using launchtest::Reply;

// Compared character by character in RetryShown, so it has to change together with the launcher's
// own text.
constexpr const char* kRetryText =
    "网络出现问题，资源服务器无法连接，请确认网络后重试。是否重新连接？";

// Serves both as the expected download address in log lines and as the key for the bundle cache.
// The server's base is part of it, so it is built anew for each world.
std::string CodeUrl(LaunchWorld& world) {
    return world.Server().Base() + "/day1/Abs/Android/common";
}

// Sets the bound on what a bundle's entries may inflate to, and puts the previous one back when
// it goes (also when a check ends the test early), so no later case runs with it.
class InflatedBoundScope {
public:
    // The old bound is read in the initializer, before the body overwrites it; the other way
    // round, the destructor would restore the new value.
    explicit InflatedBoundScope(std::uint64_t bytes)
        : m_previous(engine::AssetBundle::MaxInflatedBytes()) {
        engine::AssetBundle::SetMaxInflatedBytes(bytes);
    }
    ~InflatedBoundScope() { engine::AssetBundle::SetMaxInflatedBytes(m_previous); }
    // A copy would put the bound back a second time, at the end of its own life.
    InflatedBoundScope(const InflatedBoundScope&) = delete;
    InflatedBoundScope& operator=(const InflatedBoundScope&) = delete;

private:
    std::uint64_t m_previous;
};

// The build name comes out of the loaded bundle, so a match shows which bundle was run and not
// merely that one was. Tests give their bundles different names for this reason.
bool TookOver(const LaunchWorld& world, const std::string& build) {
    return world.Logged("GameCore took over, build " + build);
}

// Gives an empty pointer while the part does not exist, which lets a polling condition call it
// from the first frame on.
ObjectPtr<ui::UILabel> Label(const LaunchWorld& world, const std::string& path) {
    const auto part = world.ScreenPart(path);
    return part ? part->GetComponent<ui::UILabel>() : ObjectPtr<ui::UILabel>();
}

// The panel is part of the loading screen even while hidden, so finding it proves nothing. It must
// be active and carry the retry text.
bool RetryShown(const LaunchWorld& world) {
    const auto panel = world.ScreenPart("Panel/Message");
    const auto text = Label(world, "Panel/Message/Panel/_@Content");
    return panel && panel->ActiveSelf() && text && text->GetText() == kRetryText;
}

// The zip with the first entry's checksum in the central directory flipped: the archive opens,
// reading that entry fails.
std::string WithBadChecksum(std::string zip) {
    // "PK", 1, 2 starts a header in the zip's central directory. The first match belongs to the
    // first entry, and its CRC-32 field begins 16 bytes further on.
    const std::size_t central = zip.find(std::string("PK\x01\x02", 4));
    if (central == std::string::npos || central + 16 >= zip.size()) {
        ADD_FAILURE() << "no central directory";
        return zip;
    }
    // One flipped bit is enough: the data still inflates, but its checksum no longer agrees with
    // the recorded one.
    zip[central + 16] = static_cast<char>(zip[central + 16] ^ 0x01);
    return zip;
}

// Used once RetryShown holds. The result is asserted by the callers, so a click that hits nothing
// fails there instead of in a long wait for a retry.
bool ClickRetry(const LaunchWorld& world) {
    return ui::UIInput::Click(world.ScreenPart("Panel/Message/Panel/BtnOk"));
}

TEST(LaunchTests, MaintenanceShowsTheMessageBoxAndGoesNoFurther) {
    LaunchWorld world;
    // A good bundle is on offer in this test, so zero code requests further down are due to the
    // server status and not to a missing bundle.
    world.ServeSignedCode();
    world.Server().SetReply(R"({"serverStatus": 1})");
    world.Start();
    ASSERT_TRUE(world.RunUntil([] {
        return static_cast<bool>(engine::Object::FindObjectOfType<UI_SystemMessageBoxWnd>());
    }));
    // Further frames give a download that should not start the time to show up in the hit counter.
    world.Frames(20);

    const auto box = engine::GameObject::Find("UI Root/Camera/UI_SystemMessageBox(Clone)");
    ASSERT_TRUE(box);
    EXPECT_EQ(
        box->GetTransform().Find("Title")->GetGameObject().GetComponent<ui::UILabel>()->GetText(),
        "提示");
    EXPECT_EQ(
        box->GetTransform().Find("Content")->GetGameObject().GetComponent<ui::UILabel>()->GetText(),
        "停服维护中稍后再试!");
    EXPECT_EQ(world.Server().CodeHits(), 0);
    EXPECT_TRUE(world.Screen()) << "the loading screen stays";
    EXPECT_FALSE(world.Logged("Get error"));
    EXPECT_FALSE(world.Logged("Get update info failed"));
    EXPECT_TRUE(world.Logged("Get update info succeed, text: {\"serverStatus\": 1}"));

    // The request carried the local date and time after "?", its space escaped.
    EXPECT_TRUE(std::regex_match(world.Server().LastInfoTarget(),
                                 std::regex(R"(/info\.json\?\d\d/\d\d/\d{4}%20\d\d:\d\d:\d\d)")))
        << world.Server().LastInfoTarget();
    // Compared up to the "?" because the date and time that follow are not known to the test.
    EXPECT_TRUE(world.Logged("Get update info, url: " + world.Server().Base() + "/info.json?"));

    // The box's buttons only close it.
    EXPECT_TRUE(ui::UIInput::Click(
        ObjectPtr<engine::GameObject>(&box->GetTransform().Find("BtnConfirm")->GetGameObject())));
    world.Frames(2);
    EXPECT_FALSE(engine::Object::FindObjectOfType<UI_SystemMessageBoxWnd>());
    // Closing the box does not resume the start-up either.
    EXPECT_EQ(world.Server().CodeHits(), 0);
}

TEST(LaunchTests, ServerStatusOtherThanOneGoesOn) {
    for (const char* status : {"0", "2"}) {
        LaunchWorld world;
        world.ServeSignedCode("status" + std::string(status));
        // As the tests here use it, Reply takes the load type, the versions of the three
        // backgrounds, the version of the code bundle and a JSON object with additional fields.
        world.Server().SetReply(
            Reply(2, "1,1,1", "5", std::string(R"({"serverStatus": )") + status + "}"));
        world.Start();
        EXPECT_TRUE(world.RunUntil([&] { return TookOver(world, std::string("status") + status); }))
            << status;
    }
}

TEST(LaunchTests, FailedUpdateInformationIsLoggedAndNothingFollows) {
    const struct {
        int status;
        const char* error;
    } cases[] = {{500, "HTTP/1.1 500 Internal Server Error"}, {404, "HTTP/1.1 404 Not Found"}};
    for (const auto& c : cases) {
        LaunchWorld world;
        world.ServeSignedCode();
        // The body is valid JSON, so it is the HTTP status that makes the request fail.
        world.Server().SetReply("{}", c.status);
        world.Start();
        ASSERT_TRUE(world.RunUntil([&] { return world.Logged("Get update info failed"); }));
        world.Frames(20);
        // Information lines, not errors: a failed request is an expected outcome here.
        EXPECT_TRUE(world.LoggedInfo(std::string("Get update info failed, error: ") + c.error));
        EXPECT_TRUE(world.LoggedInfo(std::string("Get error: ") + c.error +
                                     ", url: " + world.Server().Base() + "/info.json?"));
        EXPECT_FALSE(world.LoggedError("Get update info failed"));
        EXPECT_FALSE(world.LoggedError("Get error: "));
        EXPECT_EQ(world.Server().InfoHits(), 1) << "no retry";
        EXPECT_EQ(world.Server().CodeHits(), 0);
        // The loading screen stays as it is, with neither the retry panel nor the message box: the
        // failure is visible in the log alone.
        EXPECT_TRUE(world.Screen());
        EXPECT_FALSE(world.ScreenPart("Panel/Message")->ActiveSelf());
        EXPECT_FALSE(engine::Object::FindObjectOfType<UI_SystemMessageBoxWnd>());
    }
}

TEST(LaunchTests, UpdateInformationPastItsSizeBoundIsRefused) {
    LaunchWorld world;
    world.ServeSignedCode();
    // JSON allows leading spaces, so this body would parse if it were let through. The refusal
    // therefore has to come from its size, which is 3 bytes above the limit.
    world.Server().SetReply(std::string(LoadDll::s_maxUpdateInfoBytes + 1, ' ') + "{}");
    world.Start();
    ASSERT_TRUE(world.RunUntil([&] { return world.Logged("Get update info failed"); }));
    // The message is checked in two halves, as the address in its middle ends in a date that
    // varies.
    EXPECT_TRUE(world.LoggedInfo("Get update info failed, error: Response body of '" +
                                 world.Server().Base() + "/info.json?"));
    EXPECT_TRUE(world.LoggedInfo("' exceeds the limit of " +
                                 std::to_string(LoadDll::s_maxUpdateInfoBytes) + " bytes"));
    EXPECT_EQ(world.Server().CodeHits(), 0);
}

TEST(LaunchTests, LocalLoadTypeUsesThePackagesOwnBundleWithoutVerification) {
    LaunchWorld world;
    // These entries carry no signature. The take-over below is thus the proof that the package's
    // own bundle is used unverified, whereas a downloaded one like it is refused in a later test.
    world.WritePackageFile("common", launchtest::ZipBytes(launchtest::CodeBundleEntries("local")));
    world.Server().SetReply(Reply(1));
    world.Start();
    ASSERT_TRUE(world.RunUntil([&] { return world.Logged("Get update info succeed"); }));
    EXPECT_TRUE(world.Logged("==name==>HotFix.dll.bytes")) << "loaded in the frame of the reply";
    ASSERT_TRUE(world.RunUntil([&] { return TookOver(world, "local"); }));
    world.Frames(10);
    EXPECT_EQ(world.Server().CodeHits(), 0);
    // Counts for all three backgrounds, since the index is drawn at random and the test does not
    // fix it.
    for (int i = 1; i <= 3; ++i) {
        EXPECT_EQ(world.Server().BackgroundHits(i), 0) << "no background refresh";
    }
    EXPECT_FALSE(LoadDllUI::IsLoadDll()) << "no progress bar";
    EXPECT_TRUE(world.Logged("==name==>HotFix.dll.bytes"));
    EXPECT_TRUE(world.Logged("==name==>GameCore.prefab"));
    EXPECT_TRUE(LoadDll::LoadAsset<engine::TextAsset>("HotFix.dll.bytes"));
    EXPECT_FALSE(engine::Object::FindObjectOfType<LogConsole>());

    // The game logic ends the start-up.
    LoadDllUI::Hide();
    world.Frames(2);
    EXPECT_FALSE(world.Screen());
    // Hiding the screen also lets go of the code bundle: the asset that was found a few lines up
    // is no longer available.
    EXPECT_FALSE(LoadDll::LoadAsset<engine::TextAsset>("HotFix.dll.bytes"));
    EXPECT_FALSE(engine::Object::FindObjectOfType<LoadDll>());
    EXPECT_TRUE(engine::GameObject::Find("Launcher")) << "only the component goes";
    EXPECT_TRUE(engine::GameObject::Find("GameCore(Clone)"));
    // Calls that come after the end must do nothing. In particular, Reset must not bring the
    // loading screen back.
    LoadDllUI::Hide();
    LoadDllUI::Reset("late", "late", 0.5f);
    world.Frames(2);
    EXPECT_FALSE(world.Screen());
}

TEST(LaunchTests, WebLoadTypeIsAnsweredFromTheBundleCacheAtTheSameVersion) {
    LaunchWorld world;
    world.ServeSignedCode("cached");
    world.Server().SetReply(Reply(2, "1,1,1", "5"));
    world.Start();
    ASSERT_TRUE(world.RunUntil([&] { return TookOver(world, "cached"); }));
    EXPECT_EQ(world.Server().CodeHits(), 1);
    // The bundle is filed under the version from the reply, here 5, and this number decides at the
    // next start whether a download is needed.
    EXPECT_EQ(net::BundleCache::Default().Versions(CodeUrl(world)), std::vector<std::uint32_t>{5});

    // A restart keeps the bundle cache, which is what the second start relies on.
    world.Restart();
    world.Start();
    ASSERT_TRUE(
        world.RunUntil([&] { return LoadDll::CodeBundle() && static_cast<bool>(world.Screen()); }));
    world.Frames(5);
    EXPECT_EQ(world.Server().CodeHits(), 1) << "the second start is answered from the cache";
    EXPECT_FALSE(LoadDllUI::IsLoadDll()) << "a progress of 1 at once never reveals the bar";

    world.Restart();
    world.Server().SetReply(Reply(2, "1,1,1", "6"));
    world.Start();
    // The hit is counted when the request arrives, while the bundle is usable only later, so each
    // has its own wait.
    ASSERT_TRUE(world.RunUntil([&] { return world.Server().CodeHits() == 2; }));
    ASSERT_TRUE(world.RunUntil([&] { return static_cast<bool>(LoadDll::CodeBundle()); }));
    // Version 6 replaces version 5; the cache does not keep both for one address.
    EXPECT_EQ(net::BundleCache::Default().Versions(CodeUrl(world)), std::vector<std::uint32_t>{6});
}

TEST(LaunchTests, DebugLoadTypeCreatesTheConsoleAndBypassesTheCache) {
    // Type 0 brings up the log console. Type 7, a number without a meaning of its own, downloads
    // in the same way but shows no console.
    const struct {
        int loadType;
        bool console;
    } cases[] = {{0, true}, {7, false}};
    for (const auto& c : cases) {
        LaunchWorld world;
        world.ServeSignedCode("debug");
        world.Server().SetReply(Reply(c.loadType));
        world.Start();
        ASSERT_TRUE(world.RunUntil([&] { return TookOver(world, "debug"); })) << c.loadType;
        EXPECT_EQ(static_cast<bool>(engine::Object::FindObjectOfType<LogConsole>()), c.console)
            << c.loadType;
        // Nothing was stored, which is why the second start has to ask the server again and brings
        // the hits to 2.
        EXPECT_TRUE(net::BundleCache::Default().Versions(CodeUrl(world)).empty()) << c.loadType;
        world.Restart();
        world.Start();
        ASSERT_TRUE(world.RunUntil([&] { return world.Server().CodeHits() == 2; })) << c.loadType;
    }
}

TEST(LaunchTests, RoleIdsOfAStoredAccountCreateTheConsole) {
    const struct {
        const char* roleIds;
        const char* accounts;
        bool console;
    } cases[] = {
        {R"(["7,70", "1,100"])", R"([{"serverId": "1", "roleId": "100"}])", true},
        {R"(["1,"])", R"([{"serverId": "1"}])", true},
        {R"(["1,101"])", R"([{"serverId": "1", "roleId": "100"}])", false},
        {"[]", R"([{"serverId": "1", "roleId": "100"}])", false},
        {"[]", "not json", false}, // without role ids the accounts are not read
    };
    // A role id is matched as "serverId,roleId" against the stored accounts, and one match is
    // enough: "1,100" hits as the second of two ids. An account without a roleId counts as "1,",
    // while "1,101" differs from "1,100" and opens nothing.
    for (const auto& c : cases) {
        LaunchWorld world;
        world.ServeSignedCode("roles");
        world.Server().SetReply(
            Reply(2, "1,1,1", "5", std::string(R"({"roleIds": )") + c.roleIds + "}"));
        // Stored before Start, because the accounts are read during the start-up.
        engine::PlayerPrefs::SetString("Accounts", c.accounts);
        world.Start();
        ASSERT_TRUE(world.RunUntil([&] { return TookOver(world, "roles"); })) << c.roleIds;
        EXPECT_EQ(static_cast<bool>(engine::Object::FindObjectOfType<LogConsole>()), c.console)
            << c.roleIds << " " << c.accounts;
    }
}

TEST(LaunchTests, UnreadableStoredAccountsEndTheStartUp) {
    LaunchWorld world;
    world.ServeSignedCode("roles");
    world.Server().SetReply(Reply(2, "1,1,1", "5", R"({"roleIds": ["1,100"]})"));
    // Readable JSON, but a single object where the other cases have a list. The reply names a role
    // id, so the accounts are really read.
    engine::PlayerPrefs::SetString("Accounts", R"({"serverId": "1"})");
    world.Start();
    ASSERT_TRUE(world.RunUntil([&] { return world.LoggedError("Update information not usable"); }));
    world.Frames(20);
    // The accounts are examined before the code download begins, so the failure leaves no request
    // behind.
    EXPECT_EQ(world.Server().CodeHits(), 0);
    EXPECT_FALSE(world.Logged("GameCore took over"));
}

TEST(LaunchTests, StalledDownloadIsAbortedAfterSixtySecondsAndOkRetries) {
    LaunchWorld world;
    world.ServeSignedCode("retried");
    world.Server().SetReply(Reply(2));
    world.Server().StallCodeBundle(true);
    world.Start();
    // One-second frames: the stall limit counts frame time, not wall-clock time.
    ASSERT_TRUE(world.RunUntil([&] { return LoadDllUI::IsLoadDll(); }, 3000, 0.02f));
    // Counts the checks made while time advances by one second per frame, so 60 of them stand for
    // the stall limit. The upper bound of 63 leaves room for the frames around it.
    int frames = 0;
    ASSERT_TRUE(world.RunUntil(
        [&] {
            ++frames;
            return RetryShown(world);
        },
        200, 1.0f));
    EXPECT_GE(frames, 60);
    EXPECT_LE(frames, 63);
    // Half the bundle arrived: the bar shows 5 % of the whole start-up.
    const auto bar = world.ScreenPart("Panel/Anchor_B/ProgressBar")->GetComponent<ui::UISlider>();
    // Half of the download times the tenth of the bar reserved for it gives 0.05. The tolerance
    // covers a half that does not fall on an exact byte, and for the same reason the label is
    // compared only up to "5.".
    EXPECT_NEAR(bar->GetValue(), 0.05f, 0.002f);
    EXPECT_EQ(Label(world, "Panel/Anchor_B/ProgressBar/Label")->GetText().rfind("loading... 5.", 0),
              0u)
        << Label(world, "Panel/Anchor_B/ProgressBar/Label")->GetText();
    EXPECT_FALSE(TookOver(world, "retried"));

    // The server must stop stalling before the click, or the retry would hang like the first
    // attempt.
    world.Server().StallCodeBundle(false);
    ASSERT_TRUE(ClickRetry(world));
    // No frame has passed since the click, so the panel is hidden by the click itself.
    EXPECT_FALSE(world.ScreenPart("Panel/Message")->ActiveSelf());
    ASSERT_TRUE(world.RunUntil([&] { return TookOver(world, "retried"); }));
    // One request for the stalled attempt and one for the retry.
    EXPECT_EQ(world.Server().CodeHits(), 2);
}

TEST(LaunchTests, ProgressFillsTheFirstTenthOfTheBar) {
    LaunchWorld world;
    world.ServeSignedCode("slow");
    world.Server().SetReply(Reply(0));
    world.Server().SlowCodeBundle(true);
    world.Start();
    // The bar is sampled at each check, since its value on the way is gone once the take-over is
    // logged.
    float highest = 0.0f;
    bool sawPartial = false;
    ASSERT_TRUE(world.RunUntil([&] {
        if (const auto bar = world.ScreenPart("Panel/Anchor_B/ProgressBar")) {
            const float value = bar->GetComponent<ui::UISlider>()->GetValue();
            highest = std::max(highest, value);
            // Strictly between the ends: a bar that jumped from 0 straight to 0.1 would not count
            // as partial progress.
            sawPartial = sawPartial || (value > 0.0f && value < 0.1f);
        }
        return TookOver(world, "slow");
    }));
    EXPECT_TRUE(sawPartial);
    // The finished download stops at a tenth, and the rest of the bar is left over when the game
    // code takes over. The label shows the same value as a percentage, 10.00.
    EXPECT_FLOAT_EQ(highest, 0.1f);
    EXPECT_TRUE(LoadDllUI::IsLoadDll());
    EXPECT_EQ(Label(world, "Panel/Anchor_B/ProgressBar/Label")->GetText(), "loading... 10.00 %");
    EXPECT_EQ(Label(world, "Panel/Anchor_B/_@Tips")->GetText(), "正在检查资源是否是最新");
    EXPECT_FALSE(world.ScreenPart("Panel/Message")->ActiveSelf());
}

// A failed download says why in the log before the retry panel appears.
TEST(LaunchTests, FailedCodeDownloadIsLoggedWithItsUrlAndError) {
    // Two failures of different kinds: in the first the request fails, in the second it succeeds
    // and the received bytes do not open as a bundle. Both have to end in the same log line.
    const struct {
        const char* what;
        std::string bytes; // empty: the server answers 404
        const char* error;
    } cases[] = {
        {"an HTTP error", "", "HTTP/1.1 404 Not Found"},
        {"bytes that are no bundle", "not a zip at all", "Cannot open asset bundle"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        LaunchWorld world;
        if (!c.bytes.empty()) {
            world.Server().SetCodeBundle(c.bytes);
        }
        world.Server().SetReply(Reply(0));
        world.Start();
        ASSERT_TRUE(world.RunUntil([&] { return RetryShown(world); }));
        EXPECT_TRUE(world.LoggedInfo("Code bundle download failed, url: " + CodeUrl(world) +
                                     ", error: " + c.error));
    }
}

TEST(LaunchTests, CodeBundlesWithoutThePublishersSignatureAreRefused) {
    // Has a signing key of its own, so its bundles carry a well-formed signature that does not fit
    // the key of the world under test.
    const launchtest::Publisher stranger;
    const struct {
        const char* what;
        // A function and not a finished bundle, because the signer belongs to the world, which is
        // created inside the loop.
        std::function<launchtest::Entries(LaunchWorld&)> bundle;
        std::string key; // "": the world's publisher
        const char* reason;
        bool damaged; // the archive opens, but one entry's checksum is wrong
    } cases[] = {
        {"a tampered entry",
         [](LaunchWorld& w) {
             // The second entry is exchanged after signing for the one of another build. Names and
             // number of entries stay the same, so a check of those alone would miss it.
             auto e = w.Signer().Signed(launchtest::CodeBundleEntries("evil"));
             e[1].second = launchtest::CodeBundleEntries("evil2")[1].second;
             return e;
         },
         "", "does not match", false},
        {"an added entry",
         [](LaunchWorld& w) {
             // The signed entries are all intact here. The refusal shows that the signature covers
             // the set of entries and not just the ones it was made for.
             auto e = w.Signer().Signed(launchtest::CodeBundleEntries("evil"));
             e.emplace_back("extra.bytes", "x");
             return e;
         },
         "", "does not match", false},
        {"no signature", [](LaunchWorld&) { return launchtest::CodeBundleEntries("evil"); }, "",
         "no signature", false},
        {"signed by someone else",
         [&](LaunchWorld&) { return stranger.Signed(launchtest::CodeBundleEntries("evil")); }, "",
         "does not match", false},
        {"no key configured",
         [](LaunchWorld& w) { return w.Signer().Signed(launchtest::CodeBundleEntries("evil")); },
         "none", "no code-signing public key", false},
        {"a damaged entry",
         [](LaunchWorld& w) { return w.Signer().Signed(launchtest::CodeBundleEntries("evil")); },
         "", "Cannot read entry", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        LaunchWorld world;
        const std::string zip = launchtest::ZipBytes(c.bundle(world));
        // The damage is done to the finished zip, after signing, so the signature itself is in
        // order and the failure comes from reading the entry.
        world.Server().SetCodeBundle(c.damaged ? WithBadChecksum(zip) : zip);
        world.Server().SetReply(Reply(2));
        // An empty key has to lead to refusal. Were it taken as "no check wanted", a missing
        // setting would switch verification off.
        world.Start(c.key == "none" ? R"({"m_codeSigningKey": ""})" : "{}");
        ASSERT_TRUE(world.RunUntil([&] { return RetryShown(world); }));
        // A few more frames, so that a take-over that follows the refusal would still be noticed.
        world.Frames(5);
        EXPECT_TRUE(world.LoggedError("Code bundle " + CodeUrl(world) + " failed verification: "));
        EXPECT_TRUE(world.LoggedError(c.reason));
        EXPECT_FALSE(world.Logged("GameCore took over"));
        EXPECT_FALSE(LoadDll::CodeBundle());
        EXPECT_TRUE(net::BundleCache::Default().Versions(CodeUrl(world)).empty())
            << "dropped from the cache, so that the next attempt fetches it again";

        // One case goes on to the retry. The server now offers a properly signed bundle, and
        // reaching it takes a second request, which would not happen if the refused bundle were
        // still answered from the cache.
        if (c.key.empty() && std::string(c.what) == "a tampered entry") {
            world.ServeSignedCode("fixed");
            ASSERT_TRUE(ClickRetry(world));
            ASSERT_TRUE(world.RunUntil([&] { return TookOver(world, "fixed"); }));
            EXPECT_EQ(world.Server().CodeHits(), 2);
        }
    }
}

// A refused bundle that the cache cannot drop (its folder is a link elsewhere) is logged, and the
// player can still retry.
TEST(LaunchTests, RefusedBundleThatCannotBeDroppedStillOffersTheRetry) {
    LaunchWorld world;
    world.Server().SetCodeBundle(launchtest::ZipBytes(launchtest::CodeBundleEntries("unsigned")));
    world.Server().SetReply(Reply(2));
    const net::BundleCache cache = net::BundleCache::Default();
    // Storing a dummy byte under the same address yields the path the cache uses, and the parent
    // of that path is the folder for this address.
    const std::string stored = cache.Store(CodeUrl(world), 1, std::vector<std::uint8_t>{1});
    const std::string urlFolder = io::ParentFolder(stored);
    const std::string elsewhere = world.Root() / "elsewhere";
    // The folder is moved away and a link to it takes its place, so the path still leads to a
    // folder but is itself a link, which the cache declines to delete.
    std::filesystem::rename(urlFolder, elsewhere);
    std::filesystem::create_directory_symlink(elsewhere, urlFolder);

    world.Start();
    // Failing to drop the bundle must not end the start-up: the retry panel has to appear all the
    // same, with both errors in the log.
    ASSERT_TRUE(world.RunUntil([&] { return RetryShown(world); }));
    EXPECT_TRUE(world.LoggedError("failed verification"));
    EXPECT_TRUE(
        world.LoggedError("The refused code bundle could not be dropped from the bundle cache: "
                          "Cannot delete folder"));
    EXPECT_FALSE(world.Logged("GameCore took over"));
}

TEST(LaunchTests, BackgroundRefreshStoresTheDrawnBackgroundAndItsVersion) {
    LaunchWorld world;
    for (int i = 1; i <= 3; ++i) {
        // The second argument sets the width of the picture, 11, 12 or 13, so a later width check
        // tells which background is on screen.
        world.Server().SetBackground(i, launchtest::BackgroundBundle(i, 10 + i));
    }
    world.ServeSignedCode("bg");
    world.Server().SetReply(Reply(2, "4,5,6"));
    // The background index is drawn at random. Seeding with the same number before both starts
    // makes the second draw the same index as the first.
    engine::Random::InitState(11);
    world.Start();
    // The background file is read right after this wait, so it has to be in place by the time the
    // version file appears.
    ASSERT_TRUE(world.RunUntil([&] { return io::File::Exists(world.DataPath("bgVersion.dat")); }));
    const std::string drawn = LoadDllUI::PersistLoadingBgPath();
    // The path ends in the drawn index, a digit from 1 to 3.
    const int a = drawn.back() - '0';
    ASSERT_GE(a, 1);
    ASSERT_LE(a, 3);
    EXPECT_EQ(drawn, world.DataPath("bg_loading_" + std::to_string(a)));
    // Just the drawn slot takes over the server's version. With index 2 and versions "4,5,6", that
    // slot becomes 3 + 2 = 5 and the file reads "0,5,0", so the other two still count as outdated.
    std::vector<std::string> parts = {"0", "0", "0"};
    parts[a - 1] = std::to_string(3 + a);
    EXPECT_EQ(io::File::ReadAllText(world.DataPath("bgVersion.dat")),
              parts[0] + "," + parts[1] + "," + parts[2]);
    EXPECT_EQ(io::File::ReadAllBytes(drawn).size(), launchtest::BackgroundBundle(a, 10 + a).size());
    EXPECT_EQ(world.Server().BackgroundHits(a), 1);

    // A later start that draws the same index shows the stored background and fetches nothing.
    world.Restart();
    engine::Random::InitState(11);
    world.Start();
    ASSERT_TRUE(world.RunUntil([&] {
        const auto bg = world.ScreenPart("Panel/Background");
        const auto texture = bg ? bg->GetComponent<ui::UITexture>()->GetMainTexture() : nullptr;
        // The width identifies the stored picture. The checks before it cover frames in which the
        // screen or its texture does not exist yet.
        return texture && texture->Width() == 10 + a;
    }));
    world.Frames(10);
    EXPECT_EQ(world.Server().BackgroundHits(a), 1);
}

// What stands in the data folder, or what the server sends as a background, never stops the
// start-up: FIFOs are replaced rather than opened, an oversized version file ends the refresh,
// a background that would inflate past the bundle bound is not kept.
TEST(LaunchTests, HostileDataFolderAndBackgroundsDoNotStopTheStartUp) {
    const struct {
        const char* what;
        bool fifos;              // FIFOs at "bgVersion.dat" and the three background paths
        std::size_t versionFile; // bytes of a "bgVersion.dat" written first (0: none)
        bool bomb;               // the backgrounds inflate past the bound
    } cases[] = {
        {"FIFOs in the data folder", true, 0, false},
        {"an oversized version file", false, 1 << 20, false},
        {"backgrounds that inflate past the bound", false, 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        LaunchWorld world;
        for (int i = 1; i <= 3; ++i) {
            // Each entry holds 4194304 zero bytes, four times the bound set below, yet compresses
            // to a small download. What is tested is the inflated size, not the transferred one.
            world.Server().SetBackground(
                i, c.bomb ? launchtest::ZipBytes({{"BG_Loading_" + std::to_string(i) + ".png",
                                                   std::string(4 << 20, '\0')}})
                          : launchtest::BackgroundBundle(i, 10 + i));
        }
        world.ServeSignedCode("hostile");
        world.Server().SetReply(Reply(2, "4,5,6"));
        // The launcher has not run yet, so the folder has to be created before anything can be
        // planted in it.
        std::filesystem::create_directories(world.DataPath(""));
        if (c.fifos) {
            for (const std::string name :
                 {"bgVersion.dat", "bg_loading_1", "bg_loading_2", "bg_loading_3"}) {
                // Opening a FIFO for reading normally waits for a writer, so a launcher that
                // opened one of these would freeze on it.
                ASSERT_EQ(::mkfifo(world.DataPath(name).c_str(), 0644), 0);
            }
        }
        if (c.versionFile > 0) {
            io::File::WriteAllText(world.DataPath("bgVersion.dat"),
                                   std::string(c.versionFile, '7'));
        }
        // Held until the refresh has ended, not just until the take-over: the refresh runs beside
        // the code download and checks its answer against the bound whenever that answer comes.
        const InflatedBoundScope bound(c.bomb ? 1 << 20 : engine::AssetBundle::MaxInflatedBytes());
        world.Start();
        ASSERT_TRUE(world.RunUntil([&] { return TookOver(world, "hostile"); }));
        world.Frames(20);
        // The draw is not seeded here. All three indexes were prepared alike, so it does not
        // matter which one comes up.
        const std::string drawn = LoadDllUI::PersistLoadingBgPath();
        const int a = drawn.back() - '0';
        // The refresh's answer is handled frames after the server counted the request, and on a
        // busy machine well after the take-over.
        if (c.fifos) {
            ASSERT_TRUE(world.RunUntil([&] { return io::File::Exists(drawn); }));
            EXPECT_TRUE(io::File::Exists(world.DataPath("bgVersion.dat")));
        } else if (c.versionFile > 0) {
            EXPECT_EQ(world.Server().BackgroundHits(a), 0) << "the refresh ended at the read";
        } else {
            // Whichever way the refresh ends: refused, stored, or failed.
            ASSERT_TRUE(world.RunUntil([&] {
                // Any of the three endings stops the wait, so a wrong one is reported by the
                // checks below and not as a timeout.
                return world.LoggedError("is not kept") || world.LoggedError("Get error") ||
                       io::File::Exists(world.DataPath("bgVersion.dat"));
            }));
            EXPECT_EQ(world.Server().BackgroundHits(a), 1);
            EXPECT_TRUE(world.LoggedError("is not kept: its entries inflate to 4194304 bytes"));
            EXPECT_FALSE(io::File::Exists(drawn));
            // Neither the picture nor a version is recorded, so the refused background is not
            // mistaken for a current one.
            EXPECT_FALSE(io::File::Exists(world.DataPath("bgVersion.dat")));
        }
    }
}

TEST(LaunchTests, BackgroundAnsweredWithAnHttpErrorIsStoredButThePackageBackgroundShows) {
    LaunchWorld world;
    for (int i = 1; i <= 3; ++i) {
        // The answer is an error status with a body that is no bundle, for each index that may be
        // drawn.
        world.Server().SetBackground(i, "no bundle here", 500);
    }
    world.ServeSignedCode("bg");
    world.Server().SetReply(Reply(2, "4,5,6"));
    engine::Random::InitState(5);
    world.Start();
    ASSERT_TRUE(world.RunUntil([&] { return io::File::Exists(world.DataPath("bgVersion.dat")); }));
    const int a = LoadDllUI::PersistLoadingBgPath().back() - '0';
    // The body is stored as it came, despite the status: the refresh judges neither the HTTP code
    // nor whether the file opens.
    EXPECT_EQ(io::File::ReadAllText(LoadDllUI::PersistLoadingBgPath()), "no bundle here");
    // One slot has the server's version, so the next start takes the stored file as current and
    // does not ask again, although it cannot show it.
    EXPECT_NE(io::File::ReadAllText(world.DataPath("bgVersion.dat")), "0,0,0");

    world.Restart();
    engine::Random::InitState(5);
    world.Start();
    ASSERT_TRUE(world.RunUntil([&] {
        const auto bg = world.ScreenPart("Panel/Background");
        const auto texture = bg ? bg->GetComponent<ui::UITexture>()->GetMainTexture() : nullptr;
        return texture && texture->Width() == 3;
    })) << "the stored file does not open; the package's background 1 shows";
    world.Frames(10);
    EXPECT_EQ(world.Server().BackgroundHits(a), 1) << "its version is recorded as current";
}

TEST(LaunchTests, PlatformSdkAnswerReplacesTheInfoPath) {
    LaunchWorld world;
    // The configured path leads nowhere, so the update information can be found only if the answer
    // "/info.json" from the Java method is used.
    world.SetInfoPath("/not-here.json");
    world.ServeSignedCode("sdk");
    world.Server().SetReply(Reply(2));
    // Registered before Start, since the launcher calls it during the start-up, and kept in a
    // variable so that the class stays known until the test ends.
    const android::ScopedJavaClass sdk(
        android::JavaClassDefinition("com.brevalta.bridge.SDKManager")
            .AddStaticMethod("GetBillServer", [](const android::JavaArgs&) {
                return android::JavaValue("/info.json");
            }));
    world.Start(R"({"m_openBrevSDK": true})");
    ASSERT_TRUE(world.RunUntil([&] { return TookOver(world, "sdk"); }));
    EXPECT_EQ(world.Server().InfoHits(), 1);
}

TEST(LaunchTests, PlatformSdkWithoutItsJavaClassStopsTheStartUp) {
    LaunchWorld world;
    world.ServeSignedCode("sdk");
    world.Server().SetReply(Reply(2));
    // The same setting as in the test before, now without the Java class behind it.
    world.Start(R"({"m_openBrevSDK": true})");
    ASSERT_TRUE(world.RunUntil([&] { return world.Logged("java.lang.ClassNotFoundException"); }));
    world.Frames(10);
    // Server, reply and bundle are all in order, so the missing request shows that the start-up
    // stops at the exception and does not fall back to the configured path.
    EXPECT_EQ(world.Server().InfoHits(), 0);
}

} // namespace
