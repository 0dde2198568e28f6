// The static properties over the scene's configuration component: the answers without one, the
// lookup among active objects of the loaded scenes, and the cache that forgets a destroyed one.
#include "platform/base/Errors.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Player.h"
#include "platform/engine/serial/JsonArchive.h"
#include "platform/engine/serial/TypeRegistry.h"
#include "src/foundation/GameConfig.h"
#include "tests/foundation/StartScene.h"

#include <functional>
#include <gtest/gtest.h>

using engine::GameObject;
using engine::ObjectPtr;

namespace {

struct NeedsComponentCase {
    const char* name;
    std::function<void()> read;
};

const NeedsComponentCase kNeedsComponent[] = {
    {"OpenNoviceGuide",
     [] {
         GameConfig::OpenNoviceGuide();
     }},
    {"UseLocalAsset",
     [] {
         GameConfig::UseLocalAsset();
     }},
    {"OpenBrevSDK",
     [] {
         GameConfig::OpenBrevSDK();
     }},
    {"OpenSkipNoviceGUI",
     [] {
         GameConfig::OpenSkipNoviceGUI();
     }},
    {"PackageEnum",
     [] {
         GameConfig::PackageEnum();
     }},
};

TEST(GameConfig, WithoutComponentOnlyHotPatchingAnswers) {
    engine::Player player;
    testscene::LoadStartScene(player);
    EXPECT_TRUE(GameConfig::HotPatching());
    for (const auto& c : kNeedsComponent) {
        EXPECT_THROW(c.read(), engine::NullReferenceException) << c.name;
    }
}

TEST(GameConfig, NewComponentHasTheDefaultSettings) {
    engine::Player player;
    GameObject::Create<GameConfig>("Config");
    EXPECT_TRUE(GameConfig::HotPatching());
    EXPECT_FALSE(GameConfig::OpenNoviceGuide());
    EXPECT_FALSE(GameConfig::UseLocalAsset());
    EXPECT_FALSE(GameConfig::OpenBrevSDK());
    EXPECT_FALSE(GameConfig::OpenSkipNoviceGUI());
    EXPECT_EQ(GameConfig::PackageEnum(), PackageEnum::Audit);
}

TEST(GameConfig, FindsTheComponentInTheSceneAndFollowsItsSettings) {
    engine::Player player;
    auto root = GameObject::Create("Root");
    auto child = GameObject::Create("Child");
    child->GetTransform().SetParent(ObjectPtr<engine::Transform>(&root->GetTransform()));
    ObjectPtr<GameConfig> config = child->AddComponent<GameConfig>();
    config->m_packageEnum = PackageEnum::Google;
    EXPECT_EQ(GameConfig::PackageEnum(), PackageEnum::Google);
    // Read from the component each time, not copied at lookup.
    config->m_packageEnum = PackageEnum::Win;
    EXPECT_EQ(GameConfig::PackageEnum(), PackageEnum::Win);
}

TEST(GameConfig, ComponentOnAnInactiveObjectIsNotFound) {
    engine::Player player;
    auto object = GameObject::Create<GameConfig>("Config");
    object->SetActive(false);
    EXPECT_THROW(GameConfig::PackageEnum(), engine::NullReferenceException);
}

TEST(GameConfig, DestroyedComponentIsForgottenAndLookedUpAgain) {
    engine::Player player;
    auto first = GameObject::Create<GameConfig>("First");
    first->GetComponent<GameConfig>()->m_packageEnum = PackageEnum::QA;
    EXPECT_EQ(GameConfig::PackageEnum(), PackageEnum::QA);

    engine::Object::DestroyImmediate(first);
    EXPECT_TRUE(GameConfig::HotPatching());
    EXPECT_THROW(GameConfig::PackageEnum(), engine::NullReferenceException);

    auto second = GameObject::Create<GameConfig>("Second");
    second->GetComponent<GameConfig>()->m_packageEnum = PackageEnum::IOS;
    EXPECT_EQ(GameConfig::PackageEnum(), PackageEnum::IOS);
}

TEST(GameConfig, ComponentOfAnEndedPlayerIsNotReused) {
    {
        engine::Player player;
        GameObject::Create<GameConfig>("Config");
        EXPECT_EQ(GameConfig::PackageEnum(), PackageEnum::Audit);
    }
    engine::Player player;
    EXPECT_THROW(GameConfig::PackageEnum(), engine::NullReferenceException);
}

struct SettingsCase {
    const char* name;
    const char* settings;
    bool hotPatching, noviceGuide, localAsset, brevSdk, skipNovice;
    PackageEnum channel;
};

const SettingsCase kSettings[] = {
    {"defaults", "{}", true, false, false, false, false, PackageEnum::Audit},
    {"hot patching off", R"({"m_hotPatching": false})", false, false, false, false, false,
     PackageEnum::Audit},
    {"every flag flipped",
     R"({"m_hotPatching": false, "m_openNoviceGuide": true, "m_useLocalAsset": true,
         "m_openBrevSDK": true, "m_OpenSkipNoviceGUI": true, "m_packageEnum": 4})",
     false, true, true, true, true, PackageEnum::Google},
    {"other fields are ignored", R"({"hotPatching": false, "m_packageEnum": 0})", true, false,
     false, false, false, PackageEnum::Test},
    {"names are matched exactly", R"({"m_HotPatching": false, "m_openSkipNoviceGUI": true})", true,
     false, false, false, false, PackageEnum::Audit},
};

TEST(GameConfig, PersistedSettingsAreReadByTheirFieldNames) {
    for (const SettingsCase& c : kSettings) {
        engine::Player player;
        testscene::LoadStartScene(player, c.settings);
        EXPECT_EQ(GameConfig::HotPatching(), c.hotPatching) << c.name;
        EXPECT_EQ(GameConfig::OpenNoviceGuide(), c.noviceGuide) << c.name;
        EXPECT_EQ(GameConfig::UseLocalAsset(), c.localAsset) << c.name;
        EXPECT_EQ(GameConfig::OpenBrevSDK(), c.brevSdk) << c.name;
        EXPECT_EQ(GameConfig::OpenSkipNoviceGUI(), c.skipNovice) << c.name;
        EXPECT_EQ(GameConfig::PackageEnum(), c.channel) << c.name;
    }
}

TEST(GameConfig, SettingsAreWrittenUnderTheSameNames) {
    engine::Player player;
    testscene::LoadStartScene(player, R"({"m_useLocalAsset": true, "m_packageEnum": 5})");
    ObjectPtr<GameConfig> config = engine::Object::FindObjectOfType<GameConfig>();
    ASSERT_TRUE(config);
    const nlohmann::json written = engine::JsonArchive::Write(*config);
    EXPECT_EQ(written, nlohmann::json::parse(R"({"m_hotPatching": true, "m_openNoviceGuide": false,
        "m_useLocalAsset": true, "m_openBrevSDK": false, "m_OpenSkipNoviceGUI": false,
        "m_packageEnum": 5, "m_codeSigningKey": ""})"));
}

TEST(GameConfig, CodeSigningKeyIsAPersistedTextAndEmptyWithoutAConfiguration) {
    {
        engine::Player player;
        EXPECT_EQ(GameConfig::CodeSigningKey(), "");
    }
    engine::Player player;
    testscene::LoadStartScene(player, R"({"m_codeSigningKey": "00ff"})");
    EXPECT_EQ(GameConfig::CodeSigningKey(), "00ff");
}

TEST(GameConfig, SdkNamesUsedByTheLauncher) {
    EXPECT_EQ(GameConfig::AndroidJavaObjectName, "com.brevalta.bridge.SDKManager");
    EXPECT_EQ(GameConfig::Fun_GetBillServer, "GetBillServer");
    EXPECT_EQ(static_cast<int>(GameConfig::Permissions::ACCESS_FINE_LOCATION), 1);
    EXPECT_EQ(static_cast<int>(GameConfig::ShareType::SHARE_VIDEO), 3);
}

} // namespace
