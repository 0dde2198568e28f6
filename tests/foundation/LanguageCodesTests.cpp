// The language code tables: every language's SDK index, display name and LBS code, and the
// logged or thrown failure for the cells that have none (including values outside the
// enumeration, named by their number).
#include "platform/base/Errors.h"
#include "src/foundation/LanguageCodes.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace {

struct CodeCase {
    int value;
    const char* name;                   // ToString of the value
    std::optional<int> sdkIndex;        // nullopt: logs and gives 1
    std::optional<std::string> display; // nullopt: throws
    std::optional<std::string> lbs;     // nullopt: logs and gives "en"
};

const CodeCase kCodeCases[] = {
    {0, "Chinese", 0, "中文简体", "zh_cn"},
    {1, "English", 1, "English", "en"},
    {2, "Thai", 2, "ภาษาไทย", std::nullopt},
    {3, "Vietnamese", 14, "Tiếng Việt", "en"},
    {4, "Indonesias", 3, "Republik Indonesia", "id"},
    {5, "TraditionalChinese", 4, "中文繁體", std::nullopt},
    {6, "Khmer", std::nullopt, std::nullopt, std::nullopt},
    {7, "Korea", 6, "한국어", "zh_kr"},
    {8, "Japanese", std::nullopt, std::nullopt, std::nullopt},
    {9, "Russia", 8, "русский язык", "ru"},
    {10, "Spain", 9, "Español", "es"},
    {11, "Portugal", 10, "portugués", "pt"},
    {12, "German", 11, "German", "de"},
    {13, "TR", 13, "Türk", std::nullopt},
    {14, "14", std::nullopt, std::nullopt, std::nullopt},
    {-1, "-1", std::nullopt, std::nullopt, std::nullopt},
};

void PrintTo(const CodeCase& c, std::ostream* os) {
    *os << c.name;
}

class LanguageCodesTest : public ::testing::TestWithParam<CodeCase> {};

TEST_P(LanguageCodesTest, IndexForSdk) {
    const CodeCase& c = GetParam();
    testsupport::LogCapture log;
    EXPECT_EQ(LanguageCodes::IndexForSDK(static_cast<Language>(c.value)), c.sdkIndex.value_or(1));
    const auto errors = log.Texts(engine::LogType::Error);
    if (c.sdkIndex) {
        EXPECT_TRUE(errors.empty());
    } else {
        EXPECT_EQ(errors, std::vector<std::string>{std::string("Unknown language: ") + c.name});
    }
}

TEST_P(LanguageCodesTest, DisplayName) {
    const CodeCase& c = GetParam();
    if (c.display) {
        EXPECT_EQ(LanguageCodes::DisplayName(static_cast<Language>(c.value)), *c.display);
        return;
    }
    try {
        LanguageCodes::DisplayName(static_cast<Language>(c.value));
        FAIL() << "expected an invalid-operation error";
    } catch (const engine::InvalidOperationException& e) {
        EXPECT_STREQ(e.what(), "");
    }
}

TEST_P(LanguageCodesTest, LbsString) {
    const CodeCase& c = GetParam();
    testsupport::LogCapture log;
    EXPECT_EQ(LanguageCodes::LBSString(static_cast<Language>(c.value)), c.lbs.value_or("en"));
    const auto errors = log.Texts(engine::LogType::Error);
    if (c.lbs) {
        EXPECT_TRUE(errors.empty());
    } else {
        EXPECT_EQ(errors, std::vector<std::string>{std::string("Unknown language: ") + c.name});
    }
}

TEST_P(LanguageCodesTest, NameRoundTrips) {
    const CodeCase& c = GetParam();
    const auto language = static_cast<Language>(c.value);
    EXPECT_EQ(ToString(language), c.name);
    if (c.value >= 0 && c.value <= 13) {
        EXPECT_EQ(ParseLanguage(c.name), language);
    } else {
        // Numbers are not names.
        EXPECT_THROW(ParseLanguage(c.name), engine::ArgumentException);
    }
}

INSTANTIATE_TEST_SUITE_P(EveryValue, LanguageCodesTest, ::testing::ValuesIn(kCodeCases),
                         [](const auto& info) {
                             return info.param.value < 0
                                        ? std::string("Minus1")
                                        : std::string("V") + std::to_string(info.param.value);
                         });

TEST(LanguageParse, RejectsAnythingButTheExactName) {
    for (const char* text : {"chinese", "CHINESE", " Chinese", "Chinese ", "", "Chinese,English"}) {
        EXPECT_THROW(ParseLanguage(text), engine::ArgumentException) << '"' << text << '"';
    }
}

} // namespace
