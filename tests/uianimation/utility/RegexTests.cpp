/*
 * Pins down how the regex wrapper treats bad patterns, empty text, UTF-8 and replacement strings.
 * Faulty patterns and replacements raise an argument error, while faulty input text is still
 * matched.
 */
#include "platform/base/Errors.h"
#include "src/uianimation/utility/Regex.h"

#include <gtest/gtest.h>
#include <string>
#include <string_view>

namespace KelvaraUISystem {
namespace {

TEST(RegexTest, ABadPatternNamesTheOffset) {
    try {
        Regex regex("ab[c");
        FAIL() << "expected an error";
    } catch (const engine::ArgumentException& e) {
        EXPECT_EQ(e.ParamName(), "pattern");
        // Offset 4 is the end of the pattern, where the closing bracket is found missing, not
        // offset 2, where the class opens.
        EXPECT_NE(std::string(e.what()).find("offset 4"), std::string::npos) << e.what();
    }
}

TEST(RegexTest, AnEmptyPatternIsValidHoweverTheEmptyTextIsHeld) {
    // A default view holds no buffer at all; it is still the empty text.
    const std::string_view empties[] = {std::string_view(""), std::string_view()};
    for (const std::string_view pattern : empties) {
        const Regex regex(pattern);
        EXPECT_EQ(regex.Pattern(), "");
        EXPECT_TRUE(regex.IsMatch("abc"));
        // An empty pattern matches before, between and after the two characters, so three dashes
        // go in.
        EXPECT_EQ(regex.Replace("ab", "-"), "-a-b-");
    }
}

TEST(RegexTest, MatchesWholeCharactersOfUtf8Text) {
    const Regex oneChar("^.$");
    // This character takes three bytes in UTF-8; matching byte by byte, a single `.` could not
    // span it.
    EXPECT_TRUE(oneChar.IsMatch("红"));
    const Regex word(R"(^\w+$)");
    EXPECT_TRUE(word.IsMatch("Ünïcødé"));
}

TEST(RegexTest, InvalidUtf8InputIsMatchedNotRejected) {
    const Regex tag("<b>");
    // 0xff never occurs in UTF-8, and 0xc3 lacks the byte that should follow it. Both must come
    // out of Replace unchanged.
    const std::string input = "x\xff<b>y\xc3";
    EXPECT_TRUE(tag.IsMatch(input));
    EXPECT_EQ(tag.Replace(input, ""), "x\xffy\xc3");
}

TEST(RegexTest, ReplaceGrowsTheTextAndExpandsGroups) {
    const Regex digit(R"((\d))");
    // `$$` stands for one dollar sign. Each digit becomes five characters, so the result outgrows
    // the input.
    EXPECT_EQ(digit.Replace("a1b22", "[$1$1$$]"), "a[11$]b[22$][22$]");
    const Regex optional("(x)?y");
    // In the first match the optional group took no part and expands to nothing.
    EXPECT_EQ(optional.Replace("y xy", "<$1>"), "<> <x>");
    const Regex empty("");
    EXPECT_EQ(empty.Replace("ab", "-"), "-a-b-");
}

TEST(RegexTest, ABadReplacementIsAnArgumentError) {
    const Regex regex("(a)");
    // In turn: a group that does not exist, an unclosed brace, and a replacement that is not valid
    // UTF-8.
    EXPECT_THROW((void)regex.Replace("a", "$9"), engine::ArgumentException);
    EXPECT_THROW((void)regex.Replace("a", "${1"), engine::ArgumentException);
    EXPECT_THROW((void)regex.Replace("a", "\xff"), engine::ArgumentException);
}

} // namespace
} // namespace KelvaraUISystem
