// Local bundles from real bundle files under a real streaming assets folder: each opened once and
// kept by name, a damaged one passed over, unloading with and without the loaded objects.
#include "platform/engine/Application.h"
#include "platform/engine/Player.h"
#include "platform/engine/assets/TextAsset.h"
#include "platform/engine/assets/Texture2D.h"
#include "platform/engine/serial/Prefab.h"
#include "platform/io/File.h"
#include "src/assets/LoadLocalBundle.h"
#include "tests/engine/BundleTestFiles.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>
#include <memory>

using Common::LoadLocalBundle;

namespace {

class LoadLocalBundleTest : public ::testing::Test {
protected:
    // The cache fixes its folder when it is made, once per process: one folder for the suite.
    static void SetUpTestSuite() {
        s_streaming = std::make_unique<testfiles::TempFolder>();
        engine::Application::SetStreamingAssetsPath(s_streaming->Path());
        EXPECT_EQ(LoadLocalBundle::Singleton().resPath, s_streaming->Path() + "/initprefabs/");
    }
    static void TearDownTestSuite() { s_streaming.reset(); }

    void SetUp() override {
        io::Directory::Create(*s_streaming / "initprefabs");
        testfiles::MakeZip(*s_streaming / "initprefabs/common_ui",
                           {{"Button.prefab", R"({"objects": [{"name": "Button"}]})"},
                            {"icon.png", bundletest::TinyPng()}});
        s_streaming->Write("initprefabs/broken", "not a bundle");
    }
    void TearDown() override { LoadLocalBundle::Singleton().Clear(true); }

    engine::Player m_player;
    LoadLocalBundle& m_local = LoadLocalBundle::Singleton();
    static inline std::unique_ptr<testfiles::TempFolder> s_streaming;
};

TEST_F(LoadLocalBundleTest, ABundleOpensOnceAndStaysKeptByName) {
    const auto icon = m_local.LoadBundle<engine::Texture2D>("common_ui", "icon");
    ASSERT_TRUE(icon);
    EXPECT_EQ(icon->Width(), 2);
    io::File::Delete(*s_streaming / "initprefabs/common_ui");
    // Served by the kept bundle: the file is not read again.
    EXPECT_TRUE(m_local.LoadBundle<engine::Prefab>("common_ui", "Button"));
    EXPECT_FALSE(m_local.LoadBundle<engine::Texture2D>("common_ui", "Button")); // wrong type
    EXPECT_FALSE(m_local.LoadBundle<engine::Texture2D>("common_ui", "absent"));
    EXPECT_EQ(m_local.dicBundles.size(), 1u);
}

TEST_F(LoadLocalBundleTest, TheAssetIsPickedByNameAndType) {
    testfiles::MakeZip(*s_streaming / "initprefabs/typed",
                       {{"icon.txt", "a text named icon"}, {"icon.png", bundletest::TinyPng()}});
    const auto icon = m_local.LoadBundle<engine::Texture2D>("typed", "icon");
    ASSERT_TRUE(icon);
    EXPECT_EQ(icon->Width(), 2);
    const auto text = m_local.LoadBundle<engine::TextAsset>("typed", "icon");
    ASSERT_TRUE(text);
    EXPECT_EQ(text->GetText(), "a text named icon");
}

TEST_F(LoadLocalBundleTest, ANameFromAnotherFolderGivesTheKeptBundle) {
    io::Directory::Create(*s_streaming / "extra");
    testfiles::MakeZip(*s_streaming / "extra/common_ui", {{"other.png", bundletest::TinyPng()}});
    EXPECT_TRUE(m_local.LoadBundle<engine::Texture2D>("/extra/", "common_ui", "other"));
    // Kept under the name alone: the package's own bundle of that name is not opened.
    EXPECT_FALSE(m_local.LoadBundle<engine::Texture2D>("common_ui", "icon"));
    m_local.UnLoad("common_ui", true);
    EXPECT_TRUE(m_local.LoadBundle<engine::Texture2D>("common_ui", "icon"));
}

TEST_F(LoadLocalBundleTest, ADamagedBundleGivesNoneAndIsPassedOver) {
    testsupport::LogCapture log;
    EXPECT_FALSE(m_local.LoadBundle<engine::Prefab>("broken", "Button"));
    EXPECT_FALSE(m_local.LoadBundle<engine::Prefab>("broken", "Button"));
    EXPECT_EQ(log.Texts(engine::LogType::Error).size(), 1u); // tried once
    EXPECT_TRUE(m_local.LoadBundle<engine::Prefab>("common_ui", "Button"));
    m_local.Clear(true);
    EXPECT_TRUE(m_local.dicBundles.empty());
    EXPECT_FALSE(m_local.LoadBundle<engine::Prefab>("broken", "Button"));
    m_local.UnLoad("broken", false);
    m_local.UnLoad("never-loaded", true);
    EXPECT_TRUE(m_local.dicBundles.empty());
}

TEST_F(LoadLocalBundleTest, UnloadingKeepsOrDestroysTheLoadedObjects) {
    const auto kept = m_local.LoadBundle<engine::Texture2D>("common_ui", "icon");
    m_local.Clear(false);
    EXPECT_TRUE(kept);
    const auto destroyed = m_local.LoadBundle<engine::Texture2D>("common_ui", "icon");
    ASSERT_TRUE(destroyed);
    m_local.UnLoad("common_ui", true);
    EXPECT_FALSE(destroyed);
    EXPECT_TRUE(m_local.dicBundles.empty());
}

} // namespace
