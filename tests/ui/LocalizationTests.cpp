// The localisation dictionary: the replaceable loader, the loaded flag that makes it load again,
// the languages in column order, selection by name and the lookup fall-back to the key.
#include "platform/base/Errors.h"
#include "platform/engine/Log.h"
#include "platform/ui/Localization.h"

#include <gtest/gtest.h>
#include <stdexcept>
#include <string>
#include <vector>

using ui::Localization;

namespace {

// The tests drive the static functions of Localization, whose state is shared by the whole
// process, so the fixture resets it before and after each test. Most tests install a counting
// loader with Serve, select a language or look up a key, and compare the texts and the number of
// loads. To force another load they clear the loaded flag and then make a call that needs the
// dictionary.
std::vector<std::uint8_t> Bytes(const std::string& text) {
    return {text.begin(), text.end()};
}

class LocalizationTest : public testing::Test {
protected:
    void SetUp() override {
        Localization::Reset();
        engine::Log::SetEchoToStderr(false);
    }
    // The loader captures the fixture and a pointer to a test's local string, so it must not be
    // called once the test has ended.
    void TearDown() override {
        Localization::Reset();
        engine::Log::SetEchoToStderr(true);
    }

    // Installs a loader that serves `text` and counts its calls and the names asked for.
    void Serve(const std::string* text) {
        // The text is read through the pointer at each load, not copied here. A test can therefore
        // change what the next load returns by assigning to its string, which must outlive the
        // loader's use.
        Localization::SetLoadFunction([this, text](const std::string& name) {
            ++loads;
            names.push_back(name);
            return Bytes(*text);
        });
    }

    // GoogleTest makes a new fixture object for each test, so the count starts at zero; calling
    // Serve again within a test does not reset it.
    int loads = 0;
    std::vector<std::string> names;
};

TEST_F(LocalizationTest, LoadsOnceUntilTheFlagIsCleared) {
    std::string text = "KEY,Chinese,English\nHint,提示,Hint\n";
    Serve(&text);

    Localization::SetLanguage("Chinese");
    EXPECT_EQ(loads, 1);
    EXPECT_TRUE(Localization::IsLoaded());
    EXPECT_EQ(Localization::Get("Hint"), "提示");

    // The served text is now different, so a needless reload would show up in the looked-up text
    // as well as in the count.
    text = "KEY,Chinese,English\nHint,新提示,Hint\n";
    Localization::SetLanguage("Chinese");
    EXPECT_EQ(loads, 1) << "a selection while loaded does not load again";
    EXPECT_EQ(Localization::Get("Hint"), "提示");

    Localization::SetLoaded(false);
    EXPECT_EQ(loads, 1) << "clearing the flag alone loads nothing";
    Localization::SetLanguage("Chinese");
    EXPECT_EQ(loads, 2);
    EXPECT_EQ(Localization::Get("Hint"), "新提示");
    EXPECT_EQ(names, (std::vector<std::string>{"Localization", "Localization"}));
}

TEST_F(LocalizationTest, ReplacingTheLoaderTakesEffectAtTheNextLoad) {
    const std::string first = "KEY,English\nk,first\n";
    const std::string second = "KEY,English\nk,second\n";
    Serve(&first);
    Localization::SetLanguage("English");
    Serve(&second);
    // Installing a loader does not clear the loaded flag, so the first dictionary still answers.
    EXPECT_EQ(Localization::Get("k"), "first");
    Localization::SetLoaded(false);
    Localization::SetLanguage("English");
    EXPECT_EQ(Localization::Get("k"), "second");
}

TEST_F(LocalizationTest, LookupFallsBackToTheKey) {
    const std::string text = "KEY,Chinese,English\nboth,两,Both\nchineseOnly,中,\n";
    Serve(&text);
    Localization::SetLanguage("English");
    EXPECT_EQ(Localization::Get("both"), "Both");
    EXPECT_EQ(Localization::Get("chineseOnly"), "chineseOnly") << "empty cell";
    EXPECT_EQ(Localization::Get("停服维护中稍后再试!"), "停服维护中稍后再试!") << "unknown key";
    // Exists asks about the key alone: the row is there even though its English cell is empty and
    // Get returns the key.
    EXPECT_TRUE(Localization::Exists("chineseOnly"));
    EXPECT_FALSE(Localization::Exists("停服维护中稍后再试!"));

    // The name is kept as given even though no column matches it.
    Localization::SetLanguage("Klingon");
    EXPECT_EQ(Localization::GetLanguage(), "Klingon");
    EXPECT_EQ(Localization::Get("both"), "both") << "a language the dictionary lacks";
}

TEST_F(LocalizationTest, LanguagesInColumnOrderAndLoadedOnDemand) {
    // A header without rows is a valid dictionary, and asking for the languages is enough to load
    // it.
    const std::string text = "KEY,Chinese,English,Thai\n";
    Serve(&text);
    EXPECT_EQ(Localization::KnownLanguages(),
              (std::vector<std::string>{"Chinese", "English", "Thai"}));
    EXPECT_EQ(loads, 1);
}

TEST_F(LocalizationTest, LookupBeforeAnySelectionLoadsAndUsesTheKey) {
    const std::string text = "KEY,Chinese\nk,v\n";
    Serve(&text);
    EXPECT_EQ(Localization::Get("k"), "k") << "no language selected yet";
    EXPECT_EQ(loads, 1);
}

// The selection is held as a name and matched again after a load: Chinese has no column in the
// first text and is the second language in the later one.
TEST_F(LocalizationTest, ASelectedNameResolvesWhenALaterLoadBringsIt) {
    std::string text = "KEY,English\nk,en\n";
    Serve(&text);
    Localization::SetLanguage("Chinese");
    EXPECT_EQ(Localization::Get("k"), "k");
    text = "KEY,English,Chinese\nk,en,中\n";
    Localization::SetLoaded(false);
    EXPECT_EQ(Localization::Get("k"), "中") << "a lookup loads too and keeps the selection";
}

// LoadText fills the dictionary directly. With no loader installed, the selection sets the loaded
// flag again and leaves the texts alone.
TEST_F(LocalizationTest, WithoutLoaderTheDictionaryStays) {
    Localization::LoadText("KEY,English\nk,v\n");
    Localization::SetLoaded(false);
    Localization::SetLanguage("English");
    EXPECT_TRUE(Localization::IsLoaded());
    EXPECT_EQ(Localization::Get("k"), "v");
}

TEST_F(LocalizationTest, FailedLoadsKeepTheDictionaryAndReportTheError) {
    std::string text = "KEY,English\nk,v\n";
    Serve(&text);
    Localization::SetLanguage("English");

    // The quote is never closed, so the loader succeeds and the parsing fails.
    text = "KEY,English\nk,\"broken\n";
    Localization::SetLoaded(false);
    EXPECT_THROW(Localization::SetLanguage("English"), engine::FormatException);
    EXPECT_EQ(Localization::Get("k"), "v") << "the earlier dictionary stays";
    // One good load and one failed one. A failure also sets the loaded flag, so the lookup above
    // does not throw again; a new attempt needs SetLoaded(false).
    EXPECT_EQ(loads, 2) << "lookups do not retry a failed load";

    // Here the loader itself throws, and its exception reaches the caller of SetLanguage. This
    // loader does not count, so the flag is checked directly.
    Localization::SetLoadFunction(
        [](const std::string&) -> std::vector<std::uint8_t> { throw std::runtime_error("gone"); });
    Localization::SetLoaded(false);
    EXPECT_THROW(Localization::SetLanguage("English"), std::runtime_error);
    EXPECT_TRUE(Localization::IsLoaded());
    EXPECT_EQ(Localization::Get("k"), "v");
}

} // namespace
