// Text and byte helpers shared by every layer: hex encoding, ordinal (ASCII) case-insensitive
// comparison and splitting/joining at a separator. Look here before writing such a loop.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace base {

// Lower-case hexadecimal digits of bytes, two per byte.
std::string ToHex(std::span<const std::uint8_t> bytes);

// ASCII letters only, as the ordinal ignore-case comparisons of file names and URLs do.
char ToLowerAscii(char c) noexcept;
std::string ToLowerAscii(std::string_view text);
bool EqualsIgnoreCase(std::string_view a, std::string_view b) noexcept;
bool StartsWithIgnoreCase(std::string_view text, std::string_view prefix) noexcept;
// Whether every byte is ASCII (below 0x80): text that the ASCII case helpers treat whole.
bool IsAscii(std::string_view text) noexcept;

// The parts of text between separators, empty parts kept ("a,,b" -> "a", "", "b"; "" -> "").
std::vector<std::string_view> Split(std::string_view text, char separator);
// The same, dropping empty parts ("a,,b" -> "a", "b"; "" -> nothing).
std::vector<std::string_view> SplitNonEmpty(std::string_view text, char separator);

// The parts with separator between each two.
std::string Join(std::span<const std::string> parts, std::string_view separator);

// Outside text (a server's reply, an entry name) made safe to put in a log line: control
// characters, C1 controls included, are written as escapes ("\n", "\x1b", "\u009b"), so the
// text can neither start forged lines nor send terminal sequences; past maxBytes it is cut (never
// inside a UTF-8 sequence) and ends in "... (<n> bytes in all)".
std::string ForLog(std::string_view text, std::size_t maxBytes = 4096);

} // namespace base
