#include "platform/base/Utf8.h"

#include <gtest/gtest.h>
#include <string>

namespace {

using namespace std::string_literals;

const std::string kBad = "\xEF\xBF\xBD";

TEST(Utf8Tests, KeepsWellFormedTextAndReplacesEachIllFormedPartOnce) {
    struct Case {
        std::string bytes;
        std::string text;
    };
    const Case cases[] = {
        {"", ""},
        {"plain ascii", "plain ascii"},
        {"\xE8\x88\x9E \xF0\x9F\x8E\xB5", "\xE8\x88\x9E \xF0\x9F\x8E\xB5"}, // 舞, a 4-byte note
        {"a\0b"s, "a\0b"s},                                                 // NUL is a character
        {"\x80", kBad},                                                     // stray continuation
        {"a\xFF"
         "b",
         "a" + kBad + "b"},
        {"\xE8\x88", kBad}, // truncated at the end: one replacement
        {"\xE8\x88"
         "A",
         kBad + "A"},                         // truncated before ASCII
        {"\xC0\xAF", kBad + kBad},            // overlong '/': both bytes are bad on their own
        {"\xE0\x80\xAF", kBad + kBad + kBad}, // overlong 3-byte form
        {"\xED\xA0\x80", kBad + kBad + kBad}, // a surrogate
        {"\xF4\x90\x80\x80", kBad + kBad + kBad + kBad}, // past U+10FFFF
        {"\xF0\x9F\x8E", kBad},                          // truncated 4-byte form
        {"\xEF\xBB\xBFx", "\xEF\xBB\xBFx"},              // a BOM is text here
    };
    for (const Case& c : cases) {
        EXPECT_EQ(base::DecodeUtf8(c.bytes), c.text) << testing::PrintToString(c.bytes);
    }
}

} // namespace
