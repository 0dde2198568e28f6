#include "platform/base/StringTools.h"

#include <gtest/gtest.h>

TEST(StringToolsTests, HexAndCase) {
    const std::uint8_t bytes[] = {0x00, 0x0f, 0xa5, 0xff};
    EXPECT_EQ(base::ToHex(bytes), "000fa5ff");
    EXPECT_EQ(base::ToHex({}), "");
    EXPECT_EQ(base::ToLowerAscii("JAR:File://Ä"), "jar:file://Ä"); // non-ASCII bytes untouched
    EXPECT_TRUE(base::EqualsIgnoreCase("Main.DAT", "main.dat"));
    EXPECT_FALSE(base::EqualsIgnoreCase("main.dat", "main.da"));
    EXPECT_TRUE(base::StartsWithIgnoreCase("HTTP://host", "http://"));
    EXPECT_FALSE(base::StartsWithIgnoreCase("htt", "http://"));
    EXPECT_TRUE(base::StartsWithIgnoreCase("anything", ""));
    EXPECT_TRUE(base::IsAscii("ui/Common~\x7f"));
    EXPECT_TRUE(base::IsAscii(""));
    EXPECT_FALSE(base::IsAscii("ui/\xC3\x84")); // "ui/Ä"
}

TEST(StringToolsTests, SplitAndJoin) {
    using Parts = std::vector<std::string_view>;
    EXPECT_EQ(base::Split("a,,b", ','), (Parts{"a", "", "b"}));
    EXPECT_EQ(base::Split("", ','), (Parts{""}));
    EXPECT_EQ(base::Split("a,", ','), (Parts{"a", ""}));
    EXPECT_EQ(base::SplitNonEmpty(",a,,b,", ','), (Parts{"a", "b"}));
    EXPECT_TRUE(base::SplitNonEmpty("", ',').empty());
    const std::vector<std::string> parts{"1", "2", "3"};
    EXPECT_EQ(base::Join(parts, "."), "1.2.3");
    EXPECT_EQ(base::Join({}, "."), "");
}

TEST(StringToolsTests, ForLogEscapesControlsAndBoundsTheText) {
    struct Case {
        std::string text;
        std::size_t max;
        std::string expected;
    };
    const Case cases[] = {
        {"plain 文本", 100, "plain 文本"},
        {"a\nGet update info succeed\r\t", 100, "a\\nGet update info succeed\\r\\t"},
        {"\x1b[2J\x07\x7f", 100, "\\x1b[2J\\x07\\x7f"},
        {"csi \xc2\x9b"
         "2J, nbsp \xc2\xa0",
         100, "csi \\u009b2J, nbsp \xc2\xa0"},
        {"0123456789", 4, "0123... (10 bytes in all)"},
        {"ab文字", 4, "ab... (8 bytes in all)"}, // never cut inside a character
    };
    for (const Case& c : cases)
        EXPECT_EQ(base::ForLog(c.text, c.max), c.expected) << c.text;
}
