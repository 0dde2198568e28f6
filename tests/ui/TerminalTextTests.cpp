// Terminal-safe text: control characters and bad bytes replaced, display widths of wide
// characters, and cutting a line to a column budget without splitting a character.
#include "platform/ui/TerminalText.h"

#include <gtest/gtest.h>
#include <string>

namespace tt = ui::terminal_text;

namespace {

TEST(TerminalText, SanitizesControlsAndInvalidBytes) {
    const struct {
        std::string in, out;
    } cases[] = {
        {"plain", "plain"},
        {"two\nlines\r\n", "two lines  "},
        {"\x1b[31mred", " [31mred"},
        {"tab\there", "tab here"},
        {"bad\xff\xfe byte", "bad   byte"},
        {"cut \xe4\xb8", "cut   "},           // a sequence cut short
        {"overlong \xc0\xaf", "overlong   "}, // an overlong '/'
        {"c1 \xc2\x9b", "c1  "},              // CSI as a C1 control
        {"中文 ok", "中文 ok"},
    };
    for (const auto& c : cases) {
        std::string out;
        tt::AppendSanitized(out, c.in);
        EXPECT_EQ(out, c.out) << c.in;
    }
}

TEST(TerminalText, WidthCountsWideCharactersTwice) {
    EXPECT_EQ(tt::DisplayWidth("abc"), 3u);
    EXPECT_EQ(tt::DisplayWidth("正在检查"), 8u);
    EXPECT_EQ(tt::DisplayWidth("한국어"), 6u);
    EXPECT_EQ(tt::DisplayWidth("ภาษาไทย"), 7u);
    EXPECT_EQ(tt::DisplayWidth("ที่"), 1u) << "Thai vowel and tone marks take no column";
    EXPECT_EQ(tt::DisplayWidth("e\xcc\x81"), 1u) << "combining accent";
}

TEST(TerminalText, TruncatesWithoutSplittingCharacters) {
    const struct {
        std::string in;
        std::size_t columns;
        std::string out;
    } cases[] = {
        {"short", 10, "short"},
        {"exactly10!", 10, "exactly10!"},
        {"a longer line", 8, "a lon..."},
        {"正在检查资源", 7, "正在..."}, // a third wide character would need column 7 and 8
        {"正在检查资源", 8, "正在..."},
        {"正在检查资源", 9, "正在检..."},
        {"abcdef", 2, ""},
        {"abcdef", 3, "..."},
    };
    for (const auto& c : cases) {
        std::string text = c.in;
        tt::TruncateToWidth(text, c.columns);
        EXPECT_EQ(text, c.out) << c.in << " in " << c.columns;
        EXPECT_LE(tt::DisplayWidth(text), c.columns);
    }
}

} // namespace
