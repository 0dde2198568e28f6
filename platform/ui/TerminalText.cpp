/*
 * Prepares UTF-8 text for a terminal row by cleaning it, measuring it and cutting it to a width.
 * All three operations step through the text with Decode and treat a byte it rejects as one
 * column, matching the single space AppendSanitized writes for it. Control characters also count
 * as one column, so cleaning does not change the measured width.
 */
#include "platform/ui/TerminalText.h"

#include <cstdint>

namespace ui::terminal_text {
namespace {

// Decodes one UTF-8 sequence at text[pos]; returns its length, or 0 for an invalid one.
std::size_t Decode(std::string_view text, std::size_t pos, char32_t& cp) {
    // Where char is signed, bytes from 0x80 up would be negative and pass the ASCII test below.
    const auto b0 = static_cast<unsigned char>(text[pos]);
    std::size_t length = 0;
    char32_t min = 0;
    if (b0 < 0x80) {
        cp = b0;
        return 1;
    } else if ((b0 & 0xE0) == 0xC0) {
        length = 2, cp = b0 & 0x1F, min = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        length = 3, cp = b0 & 0x0F, min = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        length = 4, cp = b0 & 0x07, min = 0x10000;
    } else {
        return 0;
    }
    if (pos + length > text.size()) {
        return 0;
    }
    for (std::size_t i = 1; i < length; ++i) {
        const auto b = static_cast<unsigned char>(text[pos + i]);
        if ((b & 0xC0) != 0x80) {
            return 0;
        }
        // Each continuation byte adds six bits: C3 A9 starts as 3 and becomes (3 << 6) | 0x29 =
        // 0xE9.
        cp = (cp << 6) | (b & 0x3F);
    }
    // Rejects overlong forms, surrogates and values past the Unicode range. C0 AF, for example,
    // decodes to 0x2F, below the two-byte minimum 0x80.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        return 0;
    }
    return length;
}

bool IsControl(char32_t cp) {
    // Covers DEL and the C1 range as well, since some terminals read 0x9B as the start of an
    // escape sequence.
    return cp < 0x20 || (cp >= 0x7F && cp < 0xA0);
}

// Two columns for the wide and full-width blocks (CJK, Hangul, full-width forms, emoji).
bool IsWide(char32_t cp) {
    return (cp >= 0x1100 && cp <= 0x115F) || (cp >= 0x2E80 && cp <= 0x303E) ||
           (cp >= 0x3041 && cp <= 0x33FF) || (cp >= 0x3400 && cp <= 0x4DBF) ||
           (cp >= 0x4E00 && cp <= 0x9FFF) || (cp >= 0xA000 && cp <= 0xA4CF) ||
           (cp >= 0xAC00 && cp <= 0xD7A3) || (cp >= 0xF900 && cp <= 0xFAFF) ||
           (cp >= 0xFE30 && cp <= 0xFE4F) || (cp >= 0xFF00 && cp <= 0xFF60) ||
           (cp >= 0xFFE0 && cp <= 0xFFE6) || (cp >= 0x1F300 && cp <= 0x1F64F) ||
           (cp >= 0x1F900 && cp <= 0x1F9FF) || (cp >= 0x20000 && cp <= 0x3FFFD);
}

// Combining marks take no column of their own.
bool IsZeroWidth(char32_t cp) {
    return (cp >= 0x0300 && cp <= 0x036F) || cp == 0x0E31 || (cp >= 0x0E34 && cp <= 0x0E3A) ||
           (cp >= 0x0E47 && cp <= 0x0E4E) || (cp >= 0x200B && cp <= 0x200F) ||
           (cp >= 0xFE00 && cp <= 0xFE0F) || cp == 0xFEFF;
}

std::size_t Columns(char32_t cp) {
    return IsZeroWidth(cp) ? 0 : IsWide(cp) ? 2 : 1;
}

} // namespace

void AppendSanitized(std::string& out, std::string_view text) {
    std::size_t pos = 0;
    while (pos < text.size()) {
        char32_t cp = 0;
        const std::size_t length = Decode(text, pos, cp);
        if (length == 0) {
            out.push_back(' ');
            // Skip just one byte, so a valid character after a broken lead survives: E2 41 becomes
            // a space and "A".
            ++pos;
            continue;
        }
        if (IsControl(cp)) {
            out.push_back(' ');
        } else {
            out.append(text.substr(pos, length));
        }
        pos += length;
    }
}

std::size_t DisplayWidth(std::string_view text) {
    std::size_t width = 0;
    for (std::size_t pos = 0; pos < text.size();) {
        char32_t cp = 0;
        const std::size_t length = Decode(text, pos, cp);
        width += length == 0 ? 1 : Columns(cp);
        pos += length == 0 ? 1 : length;
    }
    return width;
}

void TruncateToWidth(std::string& text, std::size_t columns) {
    if (DisplayWidth(text) <= columns) {
        return;
    }
    constexpr std::string_view kEllipsis = "...";
    // For 10 columns the budget is 7, leaving three for the dots. Below 3 columns it is 0 and no
    // dots are added.
    const std::size_t budget = columns > kEllipsis.size() ? columns - kEllipsis.size() : 0;
    std::size_t width = 0;
    std::size_t pos = 0;
    while (pos < text.size()) {
        char32_t cp = 0;
        std::size_t length = Decode(text, pos, cp);
        const std::size_t w = length == 0 ? 1 : Columns(cp);
        length = length == 0 ? 1 : length;
        // A wide character that would straddle the budget is dropped whole, so the result can be a
        // column short. Zero-width marks still pass at a full budget and stay with their base
        // character.
        if (width + w > budget) {
            break;
        }
        width += w;
        pos += length;
    }
    // pos rests on a boundary between decoded units, so no valid sequence is split.
    text.resize(pos);
    if (columns >= kEllipsis.size()) {
        text.append(kEllipsis);
    }
}

} // namespace ui::terminal_text
