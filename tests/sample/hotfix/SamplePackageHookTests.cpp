// The sample game logic's package hook over the bundle loader, with the content builder's real
// package: addresses found through the address table, assets arriving through the loader's
// frame step, holds given back when the items release them, and the localisation texts loaded
// through it.
#include "platform/base/Errors.h"
#include "platform/engine/Application.h"
#include "platform/engine/Player.h"
#include "platform/engine/assets/TextAsset.h"
#include "platform/engine/assets/Texture2D.h"
#include "platform/io/File.h"
#include "platform/io/StreamingAssets.h"
#include "platform/ui/Localization.h"
#include "sample/content/AssetItemsContent.h"
#include "sample/hotfix/SamplePackageHook.h"
#include "src/assets/BundleLoader.h"
#include "src/assets/ImageAssetItem.h"
#include "src/assets/LuaAssetItem.h"
#include "src/assets/NormalAssetItem.h"
#include "src/foundation/LanguageSetting.h"
#include "tests/foundation/StartScene.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempFolder.h"

#include <chrono>
#include <gtest/gtest.h>
#include <memory>
#include <stdexcept>
#include <thread>

using Common::BundleLoader;

namespace {

class SamplePackageHookTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The application package as the content builder makes it, plus a Lua-like bundle.
        std::vector<sample::ZipEntry> package =
            sample::AssetItemsPackageEntries(m_folder / "scratch");
        sample::WriteZip(m_folder / "lua.scratch", {{"lua/main.lua.txt", sample::ToBytes("main")},
                                                    {"lua/util.lua.txt", sample::ToBytes("util")}});
        package.push_back({"assets/sample/lua", io::File::ReadAllBytes(m_folder / "lua.scratch")});
        sample::WriteZip(m_folder / "package.apk", package);
        const auto assets = io::StreamingAssets::FromPackage(m_folder / "package.apk");
        engine::Application::SetPackagePath(assets.PackagePath());
        engine::Application::SetStreamingAssetsPath(assets.Folder());
        engine::Application::SetPersistentDataPath(m_folder / "persistent");
        ui::Localization::Reset();
    }
    void TearDown() override {
        UYooAsset::YooAssetLoadAot::Single(nullptr);
        for (const char* bundle : {"sample/lua", "sample/localize", "sample/images"}) {
            while (m_loader.Find(bundle))
                m_loader.DeleteAssetBundle(bundle);
        }
        m_loader.Update();
        ui::Localization::Reset();
        engine::Application::ResetToDefaults();
    }

    std::shared_ptr<SamplePackageHook> Install() {
        auto hook = std::make_shared<SamplePackageHook>();
        bool loaded = false;
        hook->LoadAddressTable([&](bool ok) { loaded = ok; });
        EXPECT_TRUE(loaded); // the table's bundle opens at once
        UYooAsset::YooAssetLoadAot::Single(hook);
        return hook;
    }
    bool FramesUntil(const std::function<bool()>& done) {
        for (int i = 0; i < 3000 && !done(); ++i) {
            m_player.Step(0.016f);
            m_loader.Update();
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        return done();
    }

    testsupport::TempFolder m_folder;
    engine::Player m_player;
    BundleLoader& m_loader = BundleLoader::Singleton();
};

TEST(SampleAddressTable, AddressesAreLowerCasedAndBadLinesRefused) {
    SamplePackageHook hook;
    hook.SetAddressTable("Image/A,sample/images\r\n\nlua/main.lua,sample/lua\n");
    EXPECT_EQ(hook.BundleOf("image/a"), "sample/images");
    EXPECT_EQ(hook.BundleOf("IMAGE/A"), "sample/images");
    EXPECT_EQ(hook.BundleOf("lua/main.lua"), "sample/lua");
    EXPECT_EQ(hook.BundleOf("image/b"), "");
    for (const char* bad : {"no comma\n", ",sample/images\n", "image/a,\n"}) {
        EXPECT_THROW(hook.SetAddressTable(bad), engine::FormatException) << bad;
    }
    EXPECT_EQ(hook.BundleOf("image/a"), "sample/images"); // a refused table changes nothing
    // The content builder's table names every entry of its bundles.
    const std::string table = sample::AddressTable(sample::AddressedBundles());
    hook.SetAddressTable(table);
    EXPECT_EQ(hook.BundleOf("localize/text/customtranslation"), "sample/localize");
    EXPECT_EQ(hook.BundleOf("image/loading/bg_asset"), "sample/images");
}

TEST_F(SamplePackageHookTest, ItemsLoadThroughTheLoaderAndGiveTheirHoldBack) {
    Install();
    Common::NormalAssetItem text("localize/text/localization.u");
    Common::ImageAssetItem image("Loading/", "bg_asset", true, false);
    int arrived = 0;
    text.Load([&] { ++arrived; });
    image.Load([&] { ++arrived; });
    EXPECT_EQ(arrived, 0); // asynchronous: delivered by the loader's frame step
    ASSERT_TRUE(FramesUntil([&] { return arrived == 2; }));
    ASSERT_TRUE(text.AssetObj.As<engine::TextAsset>());
    EXPECT_NE(text.AssetObj.As<engine::TextAsset>()->GetText().find("正在检查资源是否是最新"),
              std::string::npos);
    ASSERT_TRUE(image.TexObject);
    EXPECT_EQ(image.TexObject->Width(), 80);

    const auto images = m_loader.Find("sample/images");
    ASSERT_TRUE(images);
    EXPECT_EQ(images->RefCount, 1);
    const auto picture = image.TexObject;
    image.Destroy();
    EXPECT_FALSE(m_loader.Find("sample/images"));
    EXPECT_FALSE(picture); // unloaded with its bundle
    text.Release();
    EXPECT_FALSE(m_loader.Find("sample/localize"));
    EXPECT_TRUE(text.IsLoadComplete());
}

TEST_F(SamplePackageHookTest, AnOwnerWhoseCallbackThrowsLeavesTheOthersCalledAndNoHoldBehind) {
    Install();
    testsupport::LogCapture log;
    Common::NormalAssetItem throwing("localize/text/localization.u");
    Common::NormalAssetItem other("localize/text/customtranslation.u");
    bool otherArrived = false;
    throwing.Load([] { throw std::runtime_error("owner failed"); });
    other.Load([&] { otherArrived = true; });
    ASSERT_TRUE(FramesUntil([&] { return otherArrived; }));
    EXPECT_TRUE(other.AssetObj);
    EXPECT_EQ(log.Texts(engine::LogType::Error),
              std::vector<std::string>{"SamplePackageHook: the callback for "
                                       "localize/text/localization failed: owner failed"});
    throwing.Destroy();
    other.Destroy();
    EXPECT_FALSE(m_loader.Find("sample/localize")); // both holds given back: unloaded
}

TEST_F(SamplePackageHookTest, UnknownAddressesAndFailedBundlesArriveEmpty) {
    testscene::LoadStartScene(m_player, R"({"m_hotPatching": false})");
    auto hook = Install();
    hook->SetAddressTable("image/loading/gone,sample/missing\n");
    testsupport::LogCapture log;
    Common::ImageAssetItem unknown("Socks/", "a", true, false);
    Common::ImageAssetItem missing("Loading/", "gone", true, false);
    int arrived = 0;
    unknown.Load([&] { ++arrived; });
    EXPECT_EQ(arrived, 1);
    EXPECT_EQ(log.Texts(engine::LogType::Warning),
              std::vector<std::string>{"SamplePackageHook: no bundle holds image/socks/a"});
    missing.Load([&] { ++arrived; });
    ASSERT_TRUE(FramesUntil([&] { return arrived == 2; }));
    EXPECT_TRUE(missing.IsLoadComplete());
    EXPECT_FALSE(missing.TexObject);
    missing.Destroy(); // held nothing: the loader is not touched
    unknown.Destroy();
}

TEST_F(SamplePackageHookTest, TheLuaItemReadsEveryTextOfItsBundleAtOnce) {
    auto hook = Install();
    hook->SetAddressTable("lua/main.lua,sample/lua\n");
    Common::LuaAssetItem lua("main");
    lua.Load({});
    ASSERT_TRUE(lua.GetTextAsset("util.lua"));
    EXPECT_EQ(lua.GetTextAsset("util.lua")->GetText(), "util");
    EXPECT_TRUE(lua.GetTextAsset("main.lua"));
    // The item keeps no handle: the bundle stays open for the texts.
    ASSERT_TRUE(m_loader.Find("sample/lua"));
    EXPECT_EQ(m_loader.Find("sample/lua")->RefCount, 1);
}

TEST_F(SamplePackageHookTest, TheLocalisationTextsLoadThroughTheHook) {
    Install();
    testsupport::LogCapture log;
    LanguageSetting::InitializeResources();
    ASSERT_TRUE(FramesUntil([] { return ui::Localization::HasLoadFunction(); }));
    EXPECT_EQ(log.StartingWith("Localized text loaded succeed").size(), 1u);
    EXPECT_EQ(ui::Localization::KnownLanguages(), (std::vector<std::string>{"Chinese", "English"}));
    EXPECT_EQ(ui::Localization::Get("Hint"), "提示");
    EXPECT_FALSE(m_loader.Find("sample/localize")); // every item gave its hold back
}

} // namespace
