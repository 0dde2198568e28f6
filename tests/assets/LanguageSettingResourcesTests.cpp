// The localisation texts loaded through asset items from a real bundle: six completions in any
// order joined in arrival order, nothing installed before the sixth or when one fails or never
// arrives, and the toolkit's dictionary loaded from the joined text.
#include "platform/engine/Application.h"
#include "platform/engine/Player.h"
#include "platform/ui/Localization.h"
#include "src/assets/BundleDownloader.h"
#include "src/foundation/LanguageSetting.h"
#include "tests/assets/TestPackageHook.h"
#include "tests/io/TestFiles.h"
#include "tests/support/LogCapture.h"

#include <array>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

using assets_test::TestPackageHook;

namespace {

constexpr std::array<const char*, 6> kNames = {"configlocalization",  "errorcodelocalization",
                                               "localization",        "noviceguidelocalization",
                                               "uilabellocalization", "customtranslation"};

// The text of the n-th asset (1 to 6): a section with a byte-order mark and a language column of
// its own, "L<n>", so that the dictionary's language order shows the order of the join.
std::string Text(int n) {
    const std::string k = std::to_string(n);
    return "\xEF\xBB\xBFKEY,Chinese,L" + k + "\nkey" + k + ",中" + k + ",x" + k + "\n";
}

class LocalizedTextsTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Application::SetPersistentDataPath(m_folder / "persistent");
        ui::Localization::Reset();
        m_hook = std::make_shared<TestPackageHook>();
        m_hook->answerAtOnce = false;
        UYooAsset::YooAssetLoadAot::Single(m_hook);
        const std::string bundle = m_folder / "localize";
        std::vector<std::pair<std::string, std::string>> entries;
        for (int n = 1; n <= 6; ++n) {
            entries.emplace_back(std::string("localize/text/") + kNames[n - 1] + ".u", Text(n));
        }
        testfiles::MakeZip(bundle, entries);
        for (const auto& [entry, text] : entries) {
            m_hook->Map(entry.substr(0, entry.size() - 2), bundle, entry);
        }
    }
    void TearDown() override {
        UYooAsset::YooAssetLoadAot::Single(nullptr);
        ui::Localization::Reset();
        engine::Application::ResetToDefaults();
        LanguageSetting::LocalizedTextTimeOut = 60.0f;
    }

    // After the call has ended: the texts still out arrive late and are dropped, their handles
    // given back and nothing installed.
    void ExpectALateArrivalDropped(const testsupport::LogCapture& log) {
        m_hook->Deliver();
        EXPECT_EQ(m_hook->released.size(), 6u);
        EXPECT_FALSE(ui::Localization::HasLoadFunction());
        EXPECT_TRUE(log.StartingWith("Localized text loaded succeed").empty());
    }

    testfiles::TempFolder m_folder;
    engine::Player m_player;
    std::shared_ptr<TestPackageHook> m_hook;
};

TEST_F(LocalizedTextsTest, SixCompletionsInAnyOrderAreJoinedInArrivalOrder) {
    testsupport::LogCapture log;
    LanguageSetting::InitializeResources();
    ASSERT_EQ(m_hook->Waiting(), 6u);
    for (std::size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(m_hook->calls[i].path, std::string("localize/text/") + kNames[i]);
        EXPECT_TRUE(m_hook->calls[i].async);
    }
    // Arrivals 3, 1, 2, 6, 5 (positions in the shrinking waiting list), then 4.
    for (std::size_t position : {2, 0, 0, 2, 1}) {
        m_hook->Deliver(position);
    }
    EXPECT_FALSE(ui::Localization::HasLoadFunction());
    EXPECT_TRUE(log.StartingWith("Localized text").empty());
    EXPECT_TRUE(log.StartingWith("System language").empty());
    EXPECT_EQ(m_hook->released.size(), 5u); // each item destroyed right after its text
    m_hook->Deliver(0);

    EXPECT_EQ(log.StartingWith("Localized text loaded succeed").size(), 1u);
    EXPECT_EQ(log.StartingWith("System language").size(), 1u);
    EXPECT_EQ(m_hook->released.size(), 6u);
    ASSERT_TRUE(ui::Localization::HasLoadFunction());
    EXPECT_TRUE(ui::Localization::IsLoaded());
    EXPECT_EQ(ui::Localization::GetLanguage(), "Chinese");
    EXPECT_EQ(ui::Localization::KnownLanguages(),
              (std::vector<std::string>{"Chinese", "L3", "L1", "L2", "L6", "L5", "L4"}));
    for (int n = 1; n <= 6; ++n) {
        EXPECT_EQ(ui::Localization::Get("key" + std::to_string(n)), "中" + std::to_string(n));
    }
    // The loader keeps its text: a reload gives the same dictionary.
    ui::Localization::SetLoaded(false);
    ui::Localization::Load();
    EXPECT_EQ(ui::Localization::Get("key4"), "中4");
}

TEST_F(LocalizedTextsTest, ATextThatArrivesWithoutItsAssetInstallsNothing) {
    m_hook->Map("localize/text/uilabellocalization", m_folder / "absent", "none");
    testsupport::LogCapture log;
    LanguageSetting::InitializeResources();
    m_hook->Deliver();
    EXPECT_FALSE(ui::Localization::HasLoadFunction());
    EXPECT_TRUE(log.StartingWith("Localized text loaded succeed").empty());
    EXPECT_EQ(log.StartingWith("Load localized text failed").size(), 1u);
    EXPECT_EQ(log.StartingWith("Load localized text failed")[0].text,
              "Load localized text failed: localize/text/uilabellocalization.u");
    EXPECT_EQ(log.StartingWith("Localized text not installed")[0].text,
              "Localized text not installed, failed: uilabellocalization");
    EXPECT_EQ(m_hook->released.size(), 6u);

    // A later call starts afresh.
    m_hook->Map("localize/text/uilabellocalization", m_folder / "localize",
                "localize/text/uilabellocalization.u");
    LanguageSetting::InitializeResources();
    m_hook->Deliver();
    EXPECT_TRUE(ui::Localization::HasLoadFunction());
    EXPECT_EQ(ui::Localization::Get("key5"), "中5");
}

TEST_F(LocalizedTextsTest, ATextThatNeverArrivesEndsTheCallAfterTheWait) {
    LanguageSetting::LocalizedTextTimeOut = 1.0f;
    testsupport::LogCapture log;
    LanguageSetting::InitializeResources();
    m_hook->Deliver(0);
    for (int i = 0; i < 4; ++i) {
        m_hook->Deliver(1); // errorcodelocalization stays out
    }
    ASSERT_EQ(m_hook->Waiting(), 1u);
    m_player.Step(0.5f);
    EXPECT_TRUE(log.Texts(engine::LogType::Error).empty());
    m_player.Step(0.6f);
    m_player.Step(0.1f);
    EXPECT_EQ(log.Texts(engine::LogType::Error),
              (std::vector<std::string>{
                  "Localized text not installed, not arrived: errorcodelocalization"}));
    ExpectALateArrivalDropped(log);
}

TEST_F(LocalizedTextsTest, AStoppedWaitEndsTheCallWithItsLine) {
    testsupport::LogCapture log;
    LanguageSetting::InitializeResources();
    for (int i = 0; i < 5; ++i) {
        m_hook->Deliver(0); // customtranslation, the last, stays out
    }
    m_player.Step(0.1f);
    // Every task of the shared host stops, the watch of this call among them.
    Common::BundleDownloader::ClearAssetBundleCache();
    EXPECT_EQ(log.Texts(engine::LogType::Error),
              (std::vector<std::string>{
                  "Localized text not installed, wait stopped, not arrived: customtranslation"}));
    ExpectALateArrivalDropped(log);
}

TEST_F(LocalizedTextsTest, TextsThatAnswerAtOnceInstallInsideTheCall) {
    m_hook->answerAtOnce = true;
    LanguageSetting::InitializeResources();
    EXPECT_TRUE(ui::Localization::HasLoadFunction());
    EXPECT_EQ(ui::Localization::KnownLanguages(),
              (std::vector<std::string>{"Chinese", "L1", "L2", "L3", "L4", "L5", "L6"}));
}

} // namespace
