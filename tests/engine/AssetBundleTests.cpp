// Asset bundles from real zip files: opened from a file, from memory and from inside an
// application package; each kind of asset loaded by the names the system uses; all assets;
// asynchronous loads; unloading with and without the loaded objects; things that are no bundle.
#include "platform/engine/AssetBundle.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Player.h"
#include "platform/engine/Time.h"
#include "platform/engine/assets/TextAsset.h"
#include "platform/engine/assets/Texture2D.h"
#include "platform/engine/serial/Archive.h"
#include "platform/engine/serial/Instantiate.h"
#include "platform/engine/serial/TypeRegistry.h"
#include "platform/io/File.h"
#include "tests/engine/BundleTestFiles.h"
#include "tests/engine/EngineTestSupport.h"
#include "tests/support/HostileZips.h"

#include <gtest/gtest.h>

using namespace engine;
using bundletest::SampleEntries;

namespace {

// The component that the bundle's template carries.
class BundlePicture : public Behaviour {
public:
    void Serialize(Archive& ar) {
        ar.Field("picture", picture);
        ar.Field("note", note);
    }
    ObjectPtr<Texture2D> picture;
    std::string note;
};

class Host : public Behaviour {};

const std::vector<std::string> kNames = {"HotFix.dll.bytes", "GameCore.prefab",
                                         "textures/BG_Loading_1.png", "lua/main.lua", "broken.png"};

class AssetBundleTest : public ::testing::Test {
protected:
    void SetUp() override {
        TypeRegistry::RegisterComponent<BundlePicture>("BundlePicture");
        testfiles::MakeZip(dir / "common", SampleEntries("BundlePicture"));
    }
    void TearDown() override { TypeRegistry::Unregister("BundlePicture"); }

    testfiles::TempFolder dir;
    Player player;
};

} // namespace

TEST_F(AssetBundleTest, OpensFromFileMemoryAndPackage) {
    // The same bundle inside a package, as the streaming assets hold it on a device, and inside
    // a package folder, as on a desktop.
    const io::Bytes bytes = io::File::ReadAllBytes(dir / "common");
    const std::string bundle(bytes.begin(), bytes.end());
    testfiles::MakeZip(dir / "game.apk", {{"assets/common", bundle}});
    io::Directory::Create(dir / "unpacked/assets");
    io::File::WriteAllBytes(dir / "unpacked/assets/common", bytes);

    const std::vector<std::pair<std::string, ObjectPtr<AssetBundle>>> opened = {
        {"file", AssetBundle::LoadFromFile(dir / "common")},
        {"memory", AssetBundle::LoadFromMemory(bytes)},
        {"package",
         AssetBundle::LoadFromFile("jar:file://" + (dir / "game.apk") + "!/assets/common")},
        {"package folder", AssetBundle::LoadFromFile(dir / "unpacked/assets/common")},
    };
    for (const auto& [label, ab] : opened) {
        ASSERT_TRUE(ab) << label;
        EXPECT_EQ(ab->GetAllAssetNames(), kNames) << label;
        auto image = ab->LoadAsset<TextAsset>("HotFix.dll.bytes");
        ASSERT_TRUE(image) << label;
        EXPECT_EQ(std::string(image->GetBytes().begin(), image->GetBytes().end()),
                  bundletest::BinaryBlob(3000))
            << label;
        EXPECT_EQ(image->GetName(), "HotFix.dll") << label;
        EXPECT_EQ(ab->ReadEntry("lua/main.lua"), testfiles::ToBytes("return 'main'")) << label;
    }
    EXPECT_THROW(opened[0].second->ReadEntry("main.lua"), KeyNotFoundException);
}

TEST_F(AssetBundleTest, LoadsEachKindByTheNamesInUse) {
    auto ab = AssetBundle::LoadFromFile(dir / "common");
    ASSERT_TRUE(ab);
    struct Case {
        std::string name;
        std::string expectedAssetName; // empty: nothing found
        std::string kind;
    };
    const Case cases[] = {
        {"HotFix.dll.bytes", "HotFix.dll", "text"},
        {"hotfix.DLL", "HotFix.dll", "text"},
        {"GameCore.prefab", "GameCore", "template"},
        {"gamecore", "GameCore", "template"},
        {"BG_Loading_1", "BG_Loading_1", "texture"},
        {"textures/bg_loading_1.png", "BG_Loading_1", "texture"},
        {"textures/BG_Loading_1", "BG_Loading_1", "texture"},
        {"main", "main", "text"},
        {"lua/main.lua", "main", "text"},
        {"Loading_1", "", ""},
        {"lua", "", ""},
    };
    for (const Case& c : cases) {
        ObjectPtr<Object> asset = ab->LoadAsset(c.name);
        EXPECT_EQ(ab->Contains(c.name), !c.expectedAssetName.empty()) << c.name;
        if (c.expectedAssetName.empty()) {
            EXPECT_FALSE(asset) << c.name;
            continue;
        }
        ASSERT_TRUE(asset) << c.name;
        EXPECT_EQ(asset->GetName(), c.expectedAssetName) << c.name;
        const bool isKind = c.kind == "text"       ? static_cast<bool>(asset.As<TextAsset>())
                            : c.kind == "template" ? static_cast<bool>(asset.As<Prefab>())
                                                   : static_cast<bool>(asset.As<Texture2D>());
        EXPECT_TRUE(isKind) << c.name << " is not a " << c.kind;
        // The same entry gives the same object while it lives.
        EXPECT_TRUE(ab->LoadAsset(c.name) == asset) << c.name;
    }

    auto texture = ab->LoadAsset<Texture2D>("BG_Loading_1");
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->Width(), 2);
    EXPECT_EQ(texture->Height(), 2);
    EXPECT_EQ(texture->GetPixel(0, 1), Color(1, 0, 0, 1)); // top left
    // A name of another type gives nothing of the asked type.
    EXPECT_FALSE(ab->LoadAsset<Texture2D>("HotFix.dll.bytes"));
    EXPECT_FALSE(ab->LoadAsset<TextAsset>("BG_Loading_1"));
}

TEST_F(AssetBundleTest, DamagedEntryGivesNothingAndIsLogged) {
    auto ab = AssetBundle::LoadFromFile(dir / "common");
    enginetest::LogCapture log({LogType::Error});
    EXPECT_FALSE(ab->LoadAsset("broken"));
    EXPECT_TRUE(log.Contains("Cannot load asset 'broken.png' from asset bundle 'common'"))
        << (log.lines.empty() ? "" : log.lines[0]);

    // All assets, in archive order, without the damaged one.
    std::vector<std::string> names;
    for (const auto& asset : ab->LoadAllAssets())
        names.push_back(asset->GetName());
    EXPECT_EQ(names, (std::vector<std::string>{"HotFix.dll", "GameCore", "BG_Loading_1", "main"}));
    EXPECT_EQ(ab->LoadAllAssets<TextAsset>().size(), 2u);
    EXPECT_EQ(ab->LoadAllAssets<Texture2D>().size(), 1u);
}

// An entry that inflates past the bound, or past what its archive records, loads as nothing.
TEST_F(AssetBundleTest, EntriesPastTheInflateBoundGiveNothing) {
    testfiles::MakeZip(dir / "bomb", {{"bomb.bytes", std::string(1 << 20, '\0')}});
    const std::string honest = io::File::ReadAllText(dir / "bomb");
    io::File::WriteAllText(dir / "liar", testsupport::WithClaimedSizes(honest, 8));
    enginetest::LogCapture log({LogType::Error});

    AssetBundle::SetMaxInflatedBytes(64 * 1024);
    auto bomb = AssetBundle::LoadFromFile(dir / "bomb");
    EXPECT_FALSE(bomb->LoadAsset("bomb"));
    EXPECT_THROW(bomb->ReadEntry("bomb.bytes"), IOException);
    AssetBundle::SetMaxInflatedBytes(256ull * 1024 * 1024);
    EXPECT_TRUE(AssetBundle::LoadFromFile(dir / "bomb")->LoadAsset<TextAsset>("bomb"));

    auto liar = AssetBundle::LoadFromFile(dir / "liar");
    EXPECT_FALSE(liar->LoadAsset("bomb"));
    EXPECT_TRUE(log.Contains("more than the 8 bytes the archive records"));
}

TEST_F(AssetBundleTest, TemplateInstantiatesWithAssetsFromItsBundle) {
    auto ab = AssetBundle::LoadFromFile(dir / "common");
    auto core = Instantiate(ab->LoadAsset<Prefab>("GameCore.prefab"));
    ASSERT_TRUE(core);
    auto picture = core->GetComponent<BundlePicture>();
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->note, "from the bundle");
    EXPECT_TRUE(picture->picture == ab->LoadAsset<Texture2D>("BG_Loading_1"));
}

TEST_F(AssetBundleTest, UnloadKeepsOrDestroysLoadedObjects) {
    for (bool unloadObjects : {false, true}) {
        auto ab = AssetBundle::LoadFromFile(dir / "common");
        auto text = ab->LoadAsset<TextAsset>("HotFix.dll.bytes");
        auto texture = ab->LoadAsset<Texture2D>("BG_Loading_1");
        ab->Unload(unloadObjects);
        EXPECT_FALSE(ab) << unloadObjects;
        EXPECT_EQ(static_cast<bool>(text), !unloadObjects);
        EXPECT_EQ(static_cast<bool>(texture), !unloadObjects);
        if (!unloadObjects) {
            EXPECT_EQ(text->GetBytes().size(), 3000u);
        }
    }
    // The file can be opened again after an unload.
    EXPECT_TRUE(AssetBundle::LoadFromFile(dir / "common"));
}

Task AwaitLoad(AssetBundleRequest request, int& frameDone) {
    co_await request;
    frameDone = Time::FrameCount();
}

TEST_F(AssetBundleTest, AsynchronousLoadCompletesOnALaterFrame) {
    auto host = GameObject::Create<Host>("Host")->GetComponent<Host>();
    auto ab = AssetBundle::LoadFromFile(dir / "common");
    AssetBundleRequest request = ab->LoadAssetAsync<Texture2D>("BG_Loading_1");
    AssetBundleRequest wrongType = ab->LoadAssetAsync<Texture2D>("HotFix.dll.bytes");
    AssetBundleRequest dropped = ab->LoadAssetAsync("main");
    int frameDone = -1;
    host->StartTask(AwaitLoad(request, frameDone));
    EXPECT_FALSE(request.IsDone());
    EXPECT_EQ(request.Progress(), 0.0f);
    EXPECT_FALSE(request.Asset());

    player.Step(0.02f);
    ASSERT_TRUE(request.IsDone());
    EXPECT_EQ(request.Progress(), 1.0f);
    EXPECT_TRUE(request.Asset<Texture2D>() == ab->LoadAsset<Texture2D>("BG_Loading_1"));
    EXPECT_TRUE(wrongType.IsDone());
    EXPECT_FALSE(wrongType.Asset());
    EXPECT_EQ(frameDone, Time::FrameCount());

    // A load pending when its bundle goes ends with nothing.
    AssetBundleRequest pending = ab->LoadAssetAsync("main");
    ab->Unload(false);
    player.Step(0.02f);
    EXPECT_TRUE(pending.IsDone());
    EXPECT_FALSE(pending.Asset());
    EXPECT_TRUE(dropped.Asset());
}

TEST_F(AssetBundleTest, WhatIsNoBundleGivesNothingAndAnErrorLine) {
    const io::Bytes bundle = io::File::ReadAllBytes(dir / "common");
    io::File::WriteAllText(dir / "text.txt", "plain text, not a bundle");
    io::File::WriteAllBytes(dir / "cut", io::Bytes(bundle.begin(), bundle.begin() + 100));
    testfiles::MakeZip(dir / "game.apk", {{"assets/other", "x"}});
    struct Case {
        std::string path;
    };
    const Case cases[] = {
        {dir / "missing"},
        {dir / "text.txt"},
        {dir / "cut"},
        {dir.Path()},
        {"jar:file://" + (dir / "game.apk") + "!/assets/common"},
        {"jar:file://" + (dir / "none.apk") + "!/assets/common"},
    };
    for (const Case& c : cases) {
        enginetest::LogCapture log({LogType::Error});
        EXPECT_FALSE(AssetBundle::LoadFromFile(c.path)) << c.path;
        ASSERT_EQ(log.lines.size(), 1u) << c.path;
        EXPECT_TRUE(log.Contains("Cannot open asset bundle '" + c.path + "'")) << log.lines[0];
    }
    enginetest::LogCapture log({LogType::Error});
    EXPECT_FALSE(AssetBundle::LoadFromMemory(testfiles::ToBytes("not a zip")));
    EXPECT_FALSE(AssetBundle::LoadFromMemory({}));
    EXPECT_EQ(log.lines.size(), 2u);
}
