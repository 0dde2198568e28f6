#include "platform/base/Utf16.h"

#include <gtest/gtest.h>

TEST(Utf16Tests, RoundTripsEveryPlane) {
    const std::string text = "Picture 图片文件 圖片 \xF0\x9F\x8E\xB5"; // U+1F3B5 needs a pair
    const std::u16string wide = base::ToUtf16(text);
    EXPECT_EQ(wide, u"Picture 图片文件 圖片 \U0001F3B5");
    EXPECT_EQ(base::ToUtf8(wide), text);
    EXPECT_EQ(base::ToUtf16(std::string_view("a\0b", 3)), std::u16string(u"a\0b", 3));
}

TEST(Utf16Tests, IllFormedInputBecomesReplacementCharacters) {
    struct Case {
        std::string utf8;
        std::u16string expected;
    };
    const Case cases[] = {
        {"\xC0\xAF", u"\uFFFD\uFFFD"},                     // overlong '/'
        {"\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},           // a surrogate encoded in UTF-8
        {"\xE4\xBD", u"\uFFFD"},                           // cut short
        {"\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"}, // past U+10FFFF
        {"a\x80z", u"a\uFFFDz"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(base::ToUtf16(c.utf8), c.expected) << c.utf8.size();
    EXPECT_EQ(base::ToUtf8(u"\xD800x"), "\xEF\xBF\xBDx"); // unpaired high surrogate
}
