/*
 * Feeds raw bytes to the UTF-8 and UTF-16LE decoders and compares the UTF-8 text they return. Both
 * take a pointer and a byte count, so zero bytes are data and do not end the input, and ill-formed
 * input yields U+FFFD and not an error.
 */
#include "src/luaframe/WireText.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

struct TextCase {
    const char* name;
    std::vector<std::uint8_t> in;
    std::string out;
};

const std::string R = "\xEF\xBF\xBD"; // U+FFFD

} // namespace

// Ill-formed input is replaced per maximal subpart (one U+FFFD for each well-formed prefix that
// breaks off, and for each byte that cannot begin a sequence).
TEST(WireTextTests, Utf8DecodingReplacesMaximalIllFormedSubparts) {
    // E0 80 80 gives three replacements, since 80 may not follow E0 and each byte fails alone. E4
    // B8 before 'A' gives one, since those two bytes are a valid beginning that breaks off.
    const TextCase cases[] = {
        {"ascii", {'a', 'b', 'c'}, "abc"},
        {"empty", {}, ""},
        {"two to four bytes",
         {0xC3, 0xA9, 0xE4, 0xB8, 0xAD, 0xF0, 0x9F, 0x98, 0x80},
         "\xC3\xA9\xE4\xB8\xAD\xF0\x9F\x98\x80"},
        {"nul kept", {'a', 0, 'b'}, std::string("a\0b", 3)},
        {"overlong two-byte", {0xC0, 0x80}, R + R},
        {"overlong three-byte", {0xE0, 0x80, 0x80}, R + R + R},
        {"surrogate", {0xED, 0xA0, 0x80}, R + R + R},
        {"past U+10FFFF", {0xF4, 0x90, 0x80, 0x80}, R + R + R + R},
        {"not a lead byte", {0xF5, 'a'}, R + "a"},
        {"stray continuation", {0x80, 'a'}, R + "a"},
        {"truncated at the end", {'a', 0xE4, 0xB8}, "a" + R},
        {"broken by ascii", {0xE4, 0xB8, 'A', 0xF0, 0x9F, 0x98, 'B'}, R + "A" + R + "B"},
        {"largest scalar", {0xF4, 0x8F, 0xBF, 0xBF}, "\xF4\x8F\xBF\xBF"},
        {"FF", {0xFF}, R},
    };
    for (const TextCase& c : cases) {
        EXPECT_EQ(luaframe::DecodeUtf8(c.in.data(), c.in.size()), c.out) << c.name;
    }
}

TEST(WireTextTests, Utf16LeDecoding) {
    // A zero unit becomes a zero byte in the result, so the expected text needs an explicit
    // length. Half a unit at the end gives one U+FFFD.
    const TextCase cases[] = {
        {"ascii", {'o', 0, 'k', 0}, "ok"},
        {"bmp", {0xE9, 0x00, 0x2D, 0x4E}, "\xC3\xA9\xE4\xB8\xAD"},
        {"pair", {0x3D, 0xD8, 0x00, 0xDE}, "\xF0\x9F\x98\x80"},
        {"trailing zeros kept", {'a', 0, 0, 0, 0, 0}, std::string("a\0\0", 3)},
        {"lone high surrogate then letter", {0x3D, 0xD8, 'x', 0}, R + "x"},
        {"lone low surrogate", {0x00, 0xDE}, R},
        {"odd trailing byte", {'a', 0, 'b'}, "a" + R},
    };
    for (const TextCase& c : cases) {
        EXPECT_EQ(luaframe::DecodeUtf16Le(c.in.data(), c.in.size()), c.out) << c.name;
    }
}
