// Asset items over a package hook that serves real bundle files: the addresses asked, what each
// item takes from the arrived handle, and the handle's return on Release and Destroy, also when
// the destroy comes before the arrival.
#include "platform/base/Errors.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Player.h"
#include "platform/engine/Transform.h"
#include "platform/engine/assets/TextAsset.h"
#include "platform/engine/assets/Texture2D.h"
#include "src/assets/ImageAssetHelp.h"
#include "src/assets/ImageAssetItem.h"
#include "src/assets/LuaAssetItem.h"
#include "src/assets/NormalAssetItem.h"
#include "src/assets/XLuaNGUIAssetItem.h"
#include "tests/assets/TestPackageHook.h"
#include "tests/engine/BundleTestFiles.h"
#include "tests/support/LogCapture.h"
#include "tests/support/SceneBuilding.h"

#include <gtest/gtest.h>
#include <memory>

using assets_test::TestPackageHook;
using Common::ImageAssetHelp;
using Common::ImageAssetItem;
using Common::LuaAssetItem;
using Common::NormalAssetItem;
using Common::PackageType;
using Common::XLuaNGUIAssetItem;

namespace {

// Gives each test a player, a bundle in a temporary folder and a hook that serves it. Members are
// destroyed in reverse order, so the fixture's hook handle goes before the folder holding the
// bundle, and the player goes last.
class AssetItemsTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_hook = std::make_shared<TestPackageHook>();
        // The hook is installed globally, and the items find it there by themselves; the tests
        // never pass it to an item.
        UYooAsset::YooAssetLoadAot::Single(m_hook);
        m_bundle = m_folder / "images";
        testfiles::MakeZip(m_bundle,
                           {{"Image/Socks/a.png", bundletest::TinyPng()},
                            {"localize/text/English.u", "KEY,English\n"},
                            {"ui/Shop.prefab", R"({"objects": [{"name": "ShopRoot"}]})"}});
        // The mapped addresses are lower case, as the items ask for them, while the entry names
        // inside the bundle keep their own case.
        m_hook->Map("image/socks/a", m_bundle, "Image/Socks/a.png");
        m_hook->Map("localize/text/english", m_bundle, "localize/text/English.u");
        m_hook->Map("ui/shop", m_bundle, "ui/Shop.prefab");
    }
    // Uninstalls the hook, which would otherwise stay in place for the next test.
    void TearDown() override { UYooAsset::YooAssetLoadAot::Single(nullptr); }

    engine::Player m_player;
    testfiles::TempFolder m_folder;
    std::string m_bundle;
    std::shared_ptr<TestPackageHook> m_hook;
};

TEST(AssetItemAddresses, EachItemBuildsItsAddress) {
    struct ImageCase {
        const char* subFolder;
        bool localize;
        Language language;
        const char* address;
    };
    // The localised folder is used just when localize is set and the language is not Chinese.
    // Trailing slashes of the subfolder are dropped, so "Socks///" gives "Image/Socks/a", but an
    // empty subfolder still adds its separator and gives "Image//a".
    const ImageCase images[] = {
        {"Socks/", false, Language::English, "Image/Socks/a"},
        {"Socks/", true, Language::English, "Localize/texture/English/Socks/a"},
        {"Socks/", true, Language::Chinese, "Image/Socks/a"},
        {"Socks///", false, Language::Chinese, "Image/Socks/a"},
        {"courtyard/furniture", true, Language::Japanese,
         "Localize/texture/Japanese/courtyard/furniture/a"},
        {"", false, Language::Chinese, "Image//a"},
    };
    for (const ImageCase& c : images) {
        EXPECT_EQ(ImageAssetItem::AddressFor(c.subFolder, "a", c.localize, c.language), c.address)
            << c.subFolder << " " << c.localize;
    }
    // This build's language is Chinese: a localised item keeps the common address.
    ImageAssetItem socks(ImageAssetHelp::Subfolder_Socks, "a", true, true);
    EXPECT_EQ(socks.SubFolder, "Socks");
    EXPECT_EQ(socks.FullPath(), "Image/Socks/a");

    EXPECT_EQ(NormalAssetItem("localize/text/English.u").FullPath(), "localize/text/English");
    // The cut is at the last dot: "a.b.c" keeps "a.b", and ".hidden", whose last dot comes first,
    // leaves an empty address. A name without a dot throws.
    EXPECT_EQ(NormalAssetItem("a.b.c").FullPath(), "a.b");
    EXPECT_EQ(NormalAssetItem(".hidden").FullPath(), "");
    EXPECT_THROW(NormalAssetItem("no/extension").FullPath(), engine::ArgumentException);
    // Both the folder and the extension of the panel's path are dropped, and the second argument
    // does not enter the address.
    EXPECT_EQ(XLuaNGUIAssetItem("panels/Shop.ui", "ignored").FullPath(), "ui/Shop");
    EXPECT_EQ(XLuaNGUIAssetItem("Shop", "").FullPath(), "ui/Shop");
    // The address keeps the name's case; lower-casing comes later, when the hook is asked.
    EXPECT_EQ(LuaAssetItem("Main").FullPath(), "lua/Main.lua");
}

TEST_F(AssetItemsTest, TheHookIsAskedLowerCasedWithTheItemsModeAndKindMain) {
    // The upper-case name shows the conversion, as "A" has to reach the hook as "a".
    ImageAssetItem image("Socks/", "A", false, false);
    NormalAssetItem normal("localize/text/English.u");
    XLuaNGUIAssetItem ui("panels/Shop.ui", "");
    // An empty callback is allowed; the load goes ahead without notifying anyone.
    image.Load({});
    normal.Load({});
    ui.Load({});
    ASSERT_EQ(m_hook->calls.size(), 3u);
    EXPECT_EQ(m_hook->calls[0].path, "image/socks/a");
    EXPECT_TRUE(m_hook->calls[0].async);
    EXPECT_EQ(m_hook->calls[1].path, "localize/text/english");
    EXPECT_TRUE(m_hook->calls[1].async);
    EXPECT_EQ(m_hook->calls[2].path, "ui/shop");
    // The UI item asks for a synchronous load, unlike the image and normal items above.
    EXPECT_FALSE(m_hook->calls[2].async);
    for (const auto& call : m_hook->calls) {
        EXPECT_EQ(call.type, PackageType::Main);
        EXPECT_FALSE(call.askRetry);
    }
}

TEST_F(AssetItemsTest, ANonAsciiAddressIsRefusedWithoutAskingTheHook) {
    // "Ä" and "ä": lower-casing is ASCII only, so they could not name one asset.
    ImageAssetItem image("Socks/", "\xC3\x84", false, false);
    NormalAssetItem normal("localize/text/\xC3\xA4.u");
    LuaAssetItem lua("\xC3\x84");
    EXPECT_THROW(image.Load({}), engine::ArgumentException);
    EXPECT_THROW(normal.Load({}), engine::ArgumentException);
    EXPECT_THROW(lua.Load({}), engine::ArgumentException);
    // The address is checked before the request, so a refused item leaves no call behind.
    EXPECT_TRUE(m_hook->calls.empty());
}

TEST_F(AssetItemsTest, ArrivalTakesTheAssetThenCallsBack) {
    ImageAssetItem image("Socks", "a", true, false);
    NormalAssetItem normal("localize/text/English.u");
    // The hook has no mapping for this address, which stands for an asset that cannot be found.
    NormalAssetItem missing("localize/text/none.u");
    int called = 0;
    image.Load([&] {
        ++called;
        // The item is already marked complete and holds its texture when the callback runs, so an
        // owner can use both from inside it.
        EXPECT_TRUE(image.IsLoadComplete());
        EXPECT_TRUE(image.TexObject);
    });
    normal.Load([&] { ++called; });
    missing.Load([&] { ++called; });
    // The hook answers at once by default, so the three callbacks have run before Load returns,
    // including the one for the missing asset.
    EXPECT_EQ(called, 3);
    ASSERT_TRUE(image.TexObject);
    EXPECT_EQ(image.TexObject->Width(), 2);
    ASSERT_TRUE(normal.AssetObj.As<engine::TextAsset>());
    EXPECT_EQ(normal.AssetObj.As<engine::TextAsset>()->GetText(), "KEY,English\n");
    // A load that produced nothing still arrives; the owner tests the asset.
    EXPECT_TRUE(missing.IsLoadComplete());
    EXPECT_FALSE(missing.AssetObj);
    // An arrived handle is kept even when it carries no asset, so this item still has something to
    // give back.
    EXPECT_TRUE(missing.assetHandle);
}

TEST_F(AssetItemsTest, AnImageItemTakesOnlyATexture) {
    // Maps an image address to a text entry, so the load succeeds with an asset of the wrong type.
    // The item completes and calls back as usual, but its texture stays empty.
    m_hook->Map("image/text/a", m_bundle, "localize/text/English.u");
    ImageAssetItem item("text", "a", false, false);
    bool called = false;
    item.Load([&] { called = true; });
    EXPECT_TRUE(called);
    EXPECT_TRUE(item.IsLoadComplete());
    EXPECT_FALSE(item.TexObject);
}

TEST_F(AssetItemsTest, DestroyBeforeArrivalDropsTheLoad) {
    // Holds the answers back until Deliver, which opens a gap between request and arrival for
    // Destroy to fall into.
    m_hook->answerAtOnce = false;
    NormalAssetItem item("localize/text/English.u");
    bool called = false;
    item.Load([&] { called = true; });
    item.Destroy();
    m_hook->Deliver();
    EXPECT_FALSE(called);
    EXPECT_FALSE(item.IsLoadComplete());
    EXPECT_FALSE(item.AssetObj);
    EXPECT_FALSE(item.assetHandle);
    // The late handle is returned although the item never stored it; otherwise the bundle would
    // stay open with no owner left to release it.
    EXPECT_EQ(m_hook->released, std::vector<std::string>{"localize/text/english"});
    EXPECT_FALSE(m_hook->IsOpen(m_bundle));
}

TEST_F(AssetItemsTest, AnItemGoneBeforeArrivalOnlyGivesTheHandleBack) {
    m_hook->answerAtOnce = false;
    bool called = false;
    {
        NormalAssetItem item("localize/text/English.u");
        item.Load([&] { called = true; });
    }
    // The arrival must not touch the item, which no longer exists; neither the callback nor a
    // stored asset is expected, just the return of the handle.
    m_hook->Deliver();
    EXPECT_FALSE(called);
    EXPECT_EQ(m_hook->released.size(), 1u);
    EXPECT_FALSE(m_hook->IsOpen(m_bundle));
}

TEST_F(AssetItemsTest, DestroyAfterArrivalGivesBackAndForgets) {
    NormalAssetItem item("localize/text/English.u");
    item.Load({});
    ASSERT_TRUE(item.AssetObj);
    // Checked open first, so that the closed state after Destroy is known to come from Destroy.
    EXPECT_TRUE(m_hook->IsOpen(m_bundle));
    item.Destroy();
    EXPECT_FALSE(item.AssetObj);
    EXPECT_FALSE(item.assetHandle);
    EXPECT_EQ(m_hook->released.size(), 1u);
    EXPECT_FALSE(m_hook->IsOpen(m_bundle));
    item.Destroy(); // nothing left to give back
    EXPECT_EQ(m_hook->released.size(), 1u);
}

TEST_F(AssetItemsTest, ReleaseGivesTheHandleBackAndKeepsTheAsset) {
    ImageAssetItem keeper("Socks", "a", true, false);
    // A second item on the same address gets a handle of its own, which keeps the bundle open
    // after the first is released.
    ImageAssetItem other("Socks", "a", true, false);
    keeper.Load({});
    other.Load({});
    keeper.Release();
    EXPECT_FALSE(keeper.assetHandle);
    // Release returns the handle but does not undo the load: the item stays complete and keeps its
    // texture until Destroy.
    EXPECT_TRUE(keeper.IsLoadComplete());
    EXPECT_TRUE(keeper.TexObject); // the other item still holds the bundle open
    EXPECT_EQ(m_hook->released.size(), 1u);
    keeper.Destroy();
    EXPECT_FALSE(keeper.TexObject);
    // Still one, because Release had already returned this item's handle and Destroy must not
    // return it twice. The second return comes from the other item.
    EXPECT_EQ(m_hook->released.size(), 1u);
    other.Destroy();
    EXPECT_EQ(m_hook->released.size(), 2u);
}

TEST_F(AssetItemsTest, ACallbackMayDestroyAndDeleteItsItem) {
    auto item = std::make_unique<NormalAssetItem>("localize/text/English.u");
    std::string text;
    // The hook answers inside Load, so the item is deleted while its own Load is still on the
    // stack. Load must therefore not use the item's members once the callback has returned.
    item->Load([&] {
        // The text is copied out first, since Destroy drops the asset and the reset deletes the
        // item.
        text = item->AssetObj.As<engine::TextAsset>()->GetText();
        item->Destroy();
        item.reset();
    });
    EXPECT_EQ(text, "KEY,English\n");
    EXPECT_FALSE(item);
    EXPECT_EQ(m_hook->released.size(), 1u);
}

TEST_F(AssetItemsTest, LuaItemMapsEveryTextAssetByName) {
    const std::string lua = m_folder / "lua";
    // A text's key is its file name without folder and last extension: "lua/util.lua.txt" is found
    // as "util.lua". The two main files in different folders therefore share the key "main.lua".
    testfiles::MakeZip(lua, {{"lua/main.lua.txt", "first main"},
                             {"lua/util.lua.txt", "util"},
                             {"lua/picture.png", bundletest::TinyPng()},
                             {"lua/sub/main.lua.txt", "second main"}});
    m_hook->Map("lua/main.lua", lua, "lua/main.lua.txt");
    LuaAssetItem item("main");
    bool called = false;
    item.Load([&] { called = true; });
    EXPECT_TRUE(called);
    // One request is enough for all the texts: the address names a single entry, and the item
    // takes the others from the same bundle.
    ASSERT_EQ(m_hook->calls.size(), 1u);
    EXPECT_EQ(m_hook->calls[0].path, "lua/main.lua");
    EXPECT_EQ(m_hook->calls[0].type, PackageType::Main);
    ASSERT_TRUE(item.GetTextAsset("main.lua"));
    EXPECT_EQ(item.GetTextAsset("main.lua")->GetText(), "second main"); // the later one wins
    ASSERT_TRUE(item.GetTextAsset("util.lua"));
    // The picture is in the bundle too, but it is not a text asset and gets no entry; a lookup for
    // it answers empty, like one for an absent name.
    EXPECT_FALSE(item.GetTextAsset("picture"));
    EXPECT_FALSE(item.GetTextAsset("absent.lua"));
    // No handle is held: Destroy only marks the item and the texts stay reachable.
    EXPECT_FALSE(item.IsLoadComplete());
    item.Destroy();
    EXPECT_TRUE(item.GetTextAsset("util.lua"));
    EXPECT_TRUE(m_hook->released.empty());
}

TEST_F(AssetItemsTest, WithoutAHookOrItsHandleLoadsFailLoudly) {
    // Installs the plain base hook in place of the test one. A Lua load through it throws, and
    // with no hook at all a normal item's load throws the same exception type.
    UYooAsset::YooAssetLoadAot::Single(std::make_shared<UYooAsset::YooAssetLoadAot>());
    EXPECT_THROW(LuaAssetItem("main").Load({}), engine::NullReferenceException);
    UYooAsset::YooAssetLoadAot::Single(nullptr);
    NormalAssetItem item("localize/text/English.u");
    EXPECT_THROW(item.Load({}), engine::NullReferenceException);
}

TEST_F(AssetItemsTest, AnItemWithoutPackageKindIsLoggedAndAskedAllTheSame) {
    struct Unkinded : NormalAssetItem {
        using NormalAssetItem::NormalAssetItem;
        // Overrides the kind alone, so the address and the loading are those of a normal item.
        PackageType packageType() const override { return PackageType::None; }
    };
    // Created before the load so that it is there when the message is logged.
    testsupport::LogCapture log;
    Unkinded item("localize/text/English.u");
    item.Load({});
    // The message carries the address in its original case, while the hook is asked with the
    // lower-cased one.
    EXPECT_EQ(log.Texts(engine::LogType::Error),
              std::vector<std::string>{"PackageType can not setting localize/text/English"});
    ASSERT_EQ(m_hook->calls.size(), 1u);
    EXPECT_EQ(m_hook->calls[0].type, PackageType::None);
    EXPECT_TRUE(item.AssetObj);
}

TEST_F(AssetItemsTest, UIItemPlacesCopiesOfItsTemplate) {
    const auto root = engine::GameObject::Create("UI Root");
    // The camera and the panel are both children of the root, so the test can tell which of them a
    // copy is placed under.
    const auto camera = testsupport::Child("Camera", root);
    const auto panel = testsupport::Child("Panel", root);
    XLuaNGUIAssetItem item("panels/Shop.ui", "Shop");
    item.Load({});
    ASSERT_TRUE(item.Prefab());
    // The parent for UI copies is the camera object below "UI Root", not the root itself.
    EXPECT_EQ(XLuaNGUIAssetItem::NGUIRoot(), camera);
    const auto underRoot = item.AddToUIRoot();
    // The copy has the same name as its template, with nothing added to it.
    EXPECT_EQ(underRoot->GetName(), item.Prefab()->GetName());
    EXPECT_EQ(underRoot->GetTransform().GetParent()->GetGameObject().GetName(), "Camera");
    // Here the caller names the parent, and the copy goes there instead of under the camera.
    const auto underPanel =
        item.Instantiate(engine::ObjectPtr<engine::Transform>(&panel->GetTransform()));
    EXPECT_EQ(underPanel->GetTransform().GetParent()->GetGameObject().GetName(), "Panel");

    // Maps a UI address to a picture. Loading it raises no error; the wrong type shows up when a
    // copy is asked for, as a cast exception.
    m_hook->Map("ui/a", m_bundle, "Image/Socks/a.png");
    XLuaNGUIAssetItem notTemplate("a", "");
    notTemplate.Load({});
    EXPECT_THROW(notTemplate.AddToUIRoot(), engine::InvalidCastException);
}

} // namespace
