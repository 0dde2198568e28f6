#include "platform/base/Utf16.h"

#include <gtest/gtest.h>
#include <string>

using namespace std::string_literals;

namespace {
const std::string kReplacement = "\xEF\xBF\xBD";
} // namespace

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

TEST(Utf16Tests, DecodedBytesKeepWellFormedTextAndReplaceEachIllFormedPartOnce) {
    struct Case {
        std::string bytes;
        std::string text;
    };
    const Case cases[] = {
        {"", ""},
        {"plain ascii", "plain ascii"},
        {"\xE8\x88\x9E \xF0\x9F\x8E\xB5", "\xE8\x88\x9E \xF0\x9F\x8E\xB5"}, // 舞, a 4-byte note
        {"a\0b"s, "a\0b"s},                                                 // NUL is a character
        {"\x80", kReplacement},                                             // stray continuation
        {"a\xFF"
         "b",
         "a" + kReplacement + "b"},
        {"\xE8\x88", kReplacement}, // truncated at the end: one replacement
        {"\xE8\x88"
         "A",
         kReplacement + "A"},                      // truncated before ASCII
        {"\xC0\xAF", kReplacement + kReplacement}, // overlong '/': both bytes are bad on their own
        {"\xE0\x80\xAF", kReplacement + kReplacement + kReplacement}, // overlong 3-byte form
        {"\xED\xA0\x80", kReplacement + kReplacement + kReplacement}, // a surrogate
        {"\xF4\x90\x80\x80",
         kReplacement + kReplacement + kReplacement + kReplacement}, // past U+10FFFF
        {"\xF0\x9F\x8E", kReplacement},                              // truncated 4-byte form
        {"\xEF\xBB\xBFx", "\xEF\xBB\xBFx"},                          // a BOM is text here
    };
    for (const Case& c : cases) {
        EXPECT_EQ(base::DecodeUtf8(c.bytes), c.text) << testing::PrintToString(c.bytes);
    }
}
