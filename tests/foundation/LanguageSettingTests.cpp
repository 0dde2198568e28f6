// The UI language setting over the real localisation dictionary of the UI toolkit: the Chinese-only
// setter, the selectable languages from the dictionary's columns, and the default-language step
// with its swallowed preference errors, its reload of the dictionary and its log line.
#include "platform/base/Errors.h"
#include "platform/engine/Application.h"
#include "platform/engine/Player.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/ui/Localization.h"
#include "src/foundation/LanguageSetting.h"
#include "tests/engine/EngineTestSupport.h"
#include "tests/support/LogCapture.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using ui::Localization;

namespace {

std::vector<std::uint8_t> Bytes(const std::string& text) {
    return std::vector<std::uint8_t>(text.begin(), text.end());
}

class LanguageSettingTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The preference store lives in a real temporary persistent folder.
        engine::Application::SetPersistentDataPath(m_persistent.Path());
        Localization::Reset();
        engine::PlayerPrefs::DeleteAll();
    }
    void TearDown() override {
        Localization::Reset();
        engine::PlayerPrefs::DeleteAll();
        LanguageSetting::IsRemoveChineseLanguageSelect = false;
        engine::Application::ResetToDefaults();
    }

    // Installs a loader serving `text` that counts its calls.
    void ServeDictionary(const std::string& text) {
        Localization::SetLoadFunction([this, text](const std::string&) {
            ++m_loads;
            return Bytes(text);
        });
    }

    enginetest::TempFolder m_persistent;
    engine::Player m_player;
    int m_loads = 0;
};

TEST_F(LanguageSettingTest, SetterStoresChineseAndSelectsItInTheToolkit) {
    Localization::LoadText("KEY,Chinese,English\nHint,提示,Hint\n");
    for (Language asked :
         {Language::English, Language::Japanese, Language::Chinese, static_cast<Language>(42)}) {
        LanguageSetting::CurrentLanguage(asked);
        EXPECT_EQ(LanguageSetting::CurrentLanguage(), Language::Chinese);
        EXPECT_EQ(Localization::GetLanguage(), "Chinese");
        EXPECT_EQ(Localization::Get("Hint"), "提示");
    }
}

TEST_F(LanguageSettingTest, CurrentLanguageAnswersForChinese) {
    EXPECT_EQ(LanguageSetting::CurrentLanguage(), Language::Chinese);
    EXPECT_EQ(LanguageSetting::GetIndexForSDK(), 0);
    EXPECT_EQ(LanguageSetting::GetLBSString(), "zh_cn");
    EXPECT_EQ(LanguageSetting::GetName(Language::Korea), "한국어");
    EXPECT_EQ(GetName(Language::Korea), "한국어");
    EXPECT_THROW(GetName(Language::Japanese), engine::InvalidOperationException);
}

struct LanguagesCase {
    const char* name;
    const char* dictionary;
    bool removeChinese;
    std::vector<Language> expected;
};

TEST_F(LanguageSettingTest, LanguagesFollowTheDictionaryColumns) {
    const LanguagesCase cases[] = {
        {"column order",
         "KEY,English,Chinese,Korea\nk,a,b,c\n",
         false,
         {Language::English, Language::Chinese, Language::Korea}},
        {"Chinese removed", "KEY,Chinese,English\nk,a,b\n", true, {Language::English}},
        {"Chinese kept",
         "KEY,Chinese,English\nk,a,b\n",
         false,
         {Language::Chinese, Language::English}},
        {"removing without Chinese",
         "KEY,English,TR\nk,a,b\n",
         true,
         {Language::English, Language::TR}},
        {"empty dictionary", "", true, {}},
    };
    for (const LanguagesCase& c : cases) {
        Localization::Reset();
        Localization::LoadText(c.dictionary);
        LanguageSetting::IsRemoveChineseLanguageSelect = c.removeChinese;
        EXPECT_EQ(LanguageSetting::GetLanguages(), c.expected) << c.name;
    }
}

TEST_F(LanguageSettingTest, AColumnThatIsNoLanguageFailsTheWholeCall) {
    Localization::LoadText("KEY,Chinese,chinese\nk,a,b\n");
    EXPECT_THROW(LanguageSetting::GetLanguages(), engine::ArgumentException);
}

TEST_F(LanguageSettingTest, DefaultLanguageReloadsTheDictionaryAndLogs) {
    ServeDictionary("KEY,Chinese,English\nHint,提示,Hint\n");
    Localization::Load();
    ASSERT_EQ(m_loads, 1);
    engine::Application::SetSystemLanguage(engine::SystemLanguage::English);
    testsupport::LogCapture log;

    LanguageSetting::SetDefaultLanguage();

    EXPECT_EQ(m_loads, 2); // the loaded flag was cleared, so the selection loaded again
    EXPECT_EQ(Localization::GetLanguage(), "Chinese");
    EXPECT_EQ(LanguageSetting::CurrentLanguage(), Language::Chinese);
    EXPECT_EQ(log.Texts(engine::LogType::Log),
              std::vector<std::string>{
                  "System language is English, so set default language to Chinese."});
}

struct PreferenceCase {
    const char* name;
    const char* stored;
    const char* dictionary;
};

TEST_F(LanguageSettingTest, StoredPreferenceNeverStopsTheStep) {
    const PreferenceCase cases[] = {
        {"a name that is no language", "Klingon", "KEY,Chinese,English\nk,a,b\n"},
        {"a language the dictionary lacks", "Korea", "KEY,Chinese,English\nk,a,b\n"},
        {"a dictionary column that is no language", "English", "KEY,Chinese,Elvish\nk,a,b\n"},
        {"an empty dictionary", "English", ""},
        {"a known language", "English", "KEY,Chinese,English\nk,a,b\n"},
    };
    engine::Application::SetSystemLanguage(engine::SystemLanguage::ChineseSimplified);
    for (const PreferenceCase& c : cases) {
        Localization::Reset();
        ServeDictionary(c.dictionary);
        engine::PlayerPrefs::SetString(LanguageSetting::LanguageKey, c.stored);
        testsupport::LogCapture log;
        EXPECT_NO_THROW(LanguageSetting::SetDefaultLanguage()) << c.name;
        EXPECT_EQ(LanguageSetting::CurrentLanguage(), Language::Chinese) << c.name;
        EXPECT_EQ(Localization::GetLanguage(), "Chinese") << c.name;
        EXPECT_EQ(log.Texts(engine::LogType::Log),
                  std::vector<std::string>{"System language is ChineseSimplified, so set "
                                           "default language to Chinese."})
            << c.name;
    }
}

TEST_F(LanguageSettingTest, FailingDictionaryLoaderDuringThePreferenceTestIsSwallowed) {
    Localization::SetLoadFunction([this](const std::string&) -> std::vector<std::uint8_t> {
        ++m_loads;
        throw engine::IOException("dictionary unavailable");
    });
    engine::PlayerPrefs::SetString(LanguageSetting::LanguageKey, "English");
    EXPECT_NO_THROW(LanguageSetting::SetDefaultLanguage());
    EXPECT_EQ(m_loads, 1); // the failed load counts as loaded; the selection does not retry it
    EXPECT_EQ(Localization::GetLanguage(), "Chinese");
}

} // namespace
