// The bundle-loaded UI texture over a package hook serving a real bundle file: the placeholder
// rule, a second picture superseding a first that arrives later, and release on destruction.
#include "platform/engine/Player.h"
#include "src/components/UITextureExAot.h"
#include "src/foundation/GameDefineAot.h"
#include "tests/assets/TestPackageHook.h"
#include "tests/engine/BundleTestFiles.h"

#include <gtest/gtest.h>
#include <memory>

using assets_test::TestPackageHook;

namespace {

class UITextureExAotTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_hook = std::make_shared<TestPackageHook>();
        UYooAsset::YooAssetLoadAot::Single(m_hook);
        m_bundle = m_folder / "pictures";
        testfiles::MakeZip(m_bundle, {{"Image/UI_BG/first.png", bundletest::TinyPng()},
                                      {"Image/UI_BG/second.png", bundletest::TinyPng()},
                                      {"Image/Icons/coin.png", bundletest::TinyPng()}});
        m_hook->Map("image/ui_bg/first", m_bundle, "Image/UI_BG/first.png");
        m_hook->Map("image/ui_bg/second", m_bundle, "Image/UI_BG/second.png");
        m_hook->Map("image/icons/coin", m_bundle, "Image/Icons/coin.png");
        GameDefineAot::commonUIBg =
            engine::Object::CreateAsset<engine::Texture2D>(4, 4, "commonBg");
        m_texture = engine::GameObject::Create("Picture")->AddComponent<UITextureExAot>();
    }
    void TearDown() override {
        UYooAsset::YooAssetLoadAot::Single(nullptr);
        GameDefineAot::commonUIBg.Reset();
    }
    std::string Shown() const {
        const auto texture = m_texture->GetMainTexture();
        return texture ? texture->GetName() : "(none)";
    }

    testfiles::TempFolder m_folder;
    std::string m_bundle;
    // Before the player: the widgets it destroys at its end give their pictures back to it.
    std::shared_ptr<TestPackageHook> m_hook;
    engine::Player m_player;
    engine::ObjectPtr<UITextureExAot> m_texture;
};

TEST_F(UITextureExAotTest, PlaceholderShowsForBackgroundsWhileThePictureLoads) {
    struct Row {
        const char* subFolder;
        const char* name;
        bool needLoadCommon;
        const char* whileLoading;
    };
    const Row rows[] = {
        {"UI_BG/", "first", false, "commonBg"}, // the sub-folder alone asks for it
        {"Icons/", "coin", true, "commonBg"},
        {"Icons/", "coin", false, "(none)"},
    };
    m_hook->answerAtOnce = false;
    for (const Row& row : rows) {
        m_texture->UnloadAsset();
        m_texture->SetMainTexture(engine::ObjectPtr<engine::Texture2D>());
        m_texture->SetMainTexture(row.subFolder, row.name, true, false, row.needLoadCommon);
        EXPECT_EQ(Shown(), row.whileLoading) << row.subFolder << row.needLoadCommon;
        m_hook->Deliver();
        EXPECT_EQ(Shown(), std::string(row.name)) << row.subFolder;
    }
}

TEST_F(UITextureExAotTest, OnlyTheLastPictureShowsEvenWhenTheFirstArrivesLast) {
    m_hook->answerAtOnce = false;
    m_texture->SetMainTexture("UI_BG/", "first", true, false, false);
    m_texture->SetMainTexture("UI_BG/", "second", true, false, false);
    ASSERT_EQ(m_hook->Waiting(), 2u);
    m_hook->Deliver(1); // the second
    EXPECT_EQ(Shown(), "second");
    m_hook->Deliver(0); // the first, superseded: dropped, its handle given back
    EXPECT_EQ(Shown(), "second");
    EXPECT_EQ(m_hook->released, std::vector<std::string>{"image/ui_bg/first"});
}

TEST_F(UITextureExAotTest, UnloadAndDestructionGiveThePictureBack) {
    m_texture->SetMainTexture("Icons/", "coin", true, false, false);
    EXPECT_EQ(Shown(), "coin");
    EXPECT_TRUE(m_hook->IsOpen(m_bundle));
    m_texture->UnloadAsset();
    EXPECT_EQ(Shown(), "(none)");
    EXPECT_FALSE(m_hook->IsOpen(m_bundle));
    m_texture->UnloadAsset(); // without an item: nothing

    m_texture->SetMainTexture("Icons/", "coin", true, false, false);
    engine::Object::DestroyImmediate(&m_texture->GetGameObject());
    EXPECT_FALSE(m_hook->IsOpen(m_bundle));
    EXPECT_EQ(m_hook->released.size(), 2u);

    // A load still in flight when the widget goes is dropped on arrival.
    auto late = engine::GameObject::Create("Late")->AddComponent<UITextureExAot>();
    m_hook->answerAtOnce = false;
    late->SetMainTexture("Icons/", "coin", true, false, false);
    engine::Object::DestroyImmediate(&late->GetGameObject());
    m_hook->Deliver();
    EXPECT_FALSE(m_hook->IsOpen(m_bundle));
}

} // namespace
