// The localisation text format: header rows, quoting, line ends, byte-order marks, joined texts,
// merging and the errors for malformed text.
#include "platform/base/Errors.h"
#include "platform/ui/LocalizationTable.h"

#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <vector>

using ui::LocalizationTable;

namespace {

// Two table-driven suites feed text to LocalizationTable::Merge. The first merges into an empty
// table, compares the language list and then looks up single cells by key and language. The second
// merges malformed text into a table that already holds a row, and expects an exception and an
// unchanged table. A new format rule usually needs just another entry in one of the case arrays.
struct Lookup {
    const char* key;
    const char* language;
    const char* expected; // nullptr: no text
};

// The order of languages matters, since it is compared with the table's column order.
struct FormatCase {
    const char* name;
    std::string text;
    std::vector<std::string> languages;
    std::vector<Lookup> lookups;
};

// In JoinedTextsWithTheirOwnHeaders the second header maps its cells to English and Thai, so
// "b,B,บี" leaves Chinese without a text. Thai is new and goes to the end of the languages. The
// row "a,,เอ" adds a Thai text, but its empty English cell does not erase the earlier "A". In
// CrLfAndLoneCrLineEnds each of the three line-end forms closes a row, and the last row needs
// none.
const FormatCase kFormatCases[] = {
    {"PlainRows",
     "KEY,Chinese,English\nHint,提示,Hint\nOK,确定,OK\n",
     {"Chinese", "English"},
     {{"Hint", "Chinese", "提示"}, {"OK", "English", "OK"}, {"Missing", "English", nullptr}}},
    {"QuotedCommaNewlineAndQuote",
     "KEY,Chinese,English\n"
     "\"a,b\",\"第一行\n第二行\",\"say \"\"hi\"\"\"\n",
     {"Chinese", "English"},
     {{"a,b", "Chinese", "第一行\n第二行"}, {"a,b", "English", "say \"hi\""}}},
    {"EmptyQuotedFieldIsNoText",
     "KEY,Chinese,English\nk,\"\",x\n",
     {"Chinese", "English"},
     {{"k", "Chinese", nullptr}, {"k", "English", "x"}}},
    {"CrLfAndLoneCrLineEnds",
     "KEY,Chinese\r\na,1\r\nb,2\rc,3",
     {"Chinese"},
     {{"a", "Chinese", "1"}, {"b", "Chinese", "2"}, {"c", "Chinese", "3"}}},
    {"CrLfInsideQuotesKept",
     "KEY,English\r\nk,\"x\r\ny\"\r\n",
     {"English"},
     {{"k", "English", "x\r\ny"}}},
    {"ByteOrderMarkAtStart",
     "\xEF\xBB\xBFKEY,English\nk,v\n",
     {"English"},
     {{"k", "English", "v"}}},
    {"ShortRowsAndBlankLines",
     "KEY,Chinese,English\n\nk,only\n\n",
     {"Chinese", "English"},
     {{"k", "Chinese", "only"}, {"k", "English", nullptr}}},
    {"ExtraCellsIgnored", "KEY,English\nk,v,stray\n", {"English"}, {{"k", "English", "v"}}},
    {"SpacesAreKept", "KEY,English\n k , v \n", {"English"}, {{" k ", "English", " v "}}},
    {"RowWithoutKeySkipped", "KEY,English\n,v\nk,w\n", {"English"}, {{"", "English", nullptr}}},
    {"QuoteInsidePlainFieldIsText",
     "KEY,English\nk,a\"b\n",
     {"English"},
     {{"k", "English", "a\"b"}}},
    // Texts joined without a separator, each with its own header (and mark), as the language
    // setting joins its six text assets.
    {"JoinedTextsWithTheirOwnHeaders",
     "\xEF\xBB\xBFKEY,Chinese,English\na,甲,A\n"
     "\xEF\xBB\xBFKEY,English,Thai\nb,B,บี\na,,เอ\n",
     {"Chinese", "English", "Thai"},
     {{"a", "Chinese", "甲"},
      {"a", "English", "A"},
      {"a", "Thai", "เอ"},
      {"b", "English", "B"},
      {"b", "Chinese", nullptr}}},
    {"LaterRowReplacesOnlyItsFilledCells",
     "KEY,Chinese,English\nk,旧,old\nk,,new\n",
     {"Chinese", "English"},
     {{"k", "Chinese", "旧"}, {"k", "English", "new"}}},
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// FormatCase. Failures then show the case name instead of raw bytes.
void PrintTo(const FormatCase& c, std::ostream* os) {
    *os << c.name;
}

class LocalizationFormat : public testing::TestWithParam<FormatCase> {};

TEST_P(LocalizationFormat, ReadsTexts) {
    const FormatCase& c = GetParam();
    LocalizationTable table;
    table.Merge(c.text);
    EXPECT_EQ(table.Languages(), c.languages);
    for (const Lookup& lookup : c.lookups) {
        // Find takes a column index, so the name is resolved first. It returns null both for an
        // unknown key and for an empty cell.
        const std::string* text = table.Find(lookup.key, table.LanguageIndex(lookup.language));
        if (lookup.expected == nullptr) {
            EXPECT_EQ(text, nullptr) << lookup.key << " / " << lookup.language;
        } else {
            // This must be an ASSERT, because the next check dereferences the pointer.
            ASSERT_NE(text, nullptr) << lookup.key << " / " << lookup.language;
            EXPECT_EQ(*text, lookup.expected) << lookup.key << " / " << lookup.language;
        }
    }
}

// The case name becomes part of the test name, so it must be unique and use only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, LocalizationFormat, testing::ValuesIn(kFormatCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct ErrorCase {
    const char* name;
    std::string text;
    const char* messagePart;
};

const ErrorCase kErrorCases[] = {
    {"RowBeforeHeader", "k,v\nKEY,English\n", "line 1: the first row must be a header"},
    {"UnclosedQuote", "KEY,English\na,b\nk,\"never\nclosed\n", "line 3: a quoted field is not"},
    {"TextAfterClosingQuote", "KEY,English\n\"a\nb\"x,v\n", "line 3: unexpected text after"},
    {"EmptyLanguageName", "KEY,English,,Thai\n", "line 1: the header row has an empty language"},
    {"LanguageTwice", "KEY,English\nk,v\nKEY,Thai,Thai\n", "line 3: the header row names"},
};

void PrintTo(const ErrorCase& c, std::ostream* os) {
    *os << c.name;
}

class LocalizationFormatErrors : public testing::TestWithParam<ErrorCase> {};

TEST_P(LocalizationFormatErrors, FailWithTheLineAndChangeNothing) {
    const ErrorCase& c = GetParam();
    LocalizationTable table;
    // Gives the failing merge something it could spoil.
    table.Merge("KEY,Chinese\nkept,留\n");
    try {
        table.Merge(c.text);
        // FAIL also leaves the test, so the checks below run only after a FormatException.
        FAIL() << "no error";
    } catch (const engine::FormatException& error) {
        EXPECT_NE(std::string(error.what()).find(c.messagePart), std::string::npos) << error.what();
    }
    // A merge takes effect as a whole or not at all. In LanguageTwice the valid header and the row
    // "k,v" come before the error, yet neither English nor k may remain.
    EXPECT_EQ(table.Languages(), std::vector<std::string>{"Chinese"});
    ASSERT_NE(table.Find("kept", 0), nullptr);
    EXPECT_EQ(*table.Find("kept", 0), "留");
    EXPECT_FALSE(table.Contains("k"));
}

INSTANTIATE_TEST_SUITE_P(Cases, LocalizationFormatErrors, testing::ValuesIn(kErrorCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
