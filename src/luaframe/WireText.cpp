/*
 * Turns message bytes into UTF-8 strings, putting U+FFFD where the input is ill-formed. The UTF-8
 * decoder copies well-formed bytes through unchanged and validates each multi-byte sequence, while
 * the UTF-16 decoder rebuilds code points and encodes them again. Both share one encoder, which
 * checks nothing and relies on its callers to pass no surrogate.
 */
#include "src/luaframe/WireText.h"

#include <cstring>

namespace luaframe {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Splits the code point into six-bit groups behind a lead byte that tells the length: U+20AC
// becomes E2 82 AC.
void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

bool InRange(std::uint8_t b, std::uint8_t lo, std::uint8_t hi) {
    return b >= lo && b <= hi;
}

// Length of the leading run of ASCII bytes, eight at a time.
std::size_t AsciiPrefix(const std::uint8_t* bytes, std::size_t count) {
    std::size_t i = 0;
    for (; i + 8 <= count; i += 8) {
        std::uint64_t word;
        std::memcpy(&word, bytes + i, sizeof word);
        // The mask picks the top bit of each byte, so byte order does not matter. On a hit, i
        // stays at the start of this word and the loop below finds the exact byte.
        if ((word & 0x8080808080808080ull) != 0) {
            break;
        }
    }
    while (i < count && bytes[i] < 0x80) {
        ++i;
    }
    return i;
}

} // namespace

std::string DecodeUtf8(const std::uint8_t* bytes, std::size_t count) {
    // Message strings are mostly ASCII: those are copied as they are in one go.
    std::size_t i = AsciiPrefix(bytes, count);
    if (i == count) {
        return std::string(reinterpret_cast<const char*>(bytes), count);
    }
    std::string out;
    // Only a first guess: one bad byte grows to the three bytes of U+FFFD, so the string may still
    // have to grow.
    out.reserve(count + 8);
    out.append(reinterpret_cast<const char*>(bytes), i);
    while (i < count) {
        const std::uint8_t lead = bytes[i];
        if (lead < 0x80) {
            // Runs of ASCII are the common case in messages: copy them in one go.
            std::size_t end = i + 1;
            while (end < count && bytes[end] < 0x80) {
                ++end;
            }
            out.append(reinterpret_cast<const char*>(bytes + i), end - i);
            i = end;
            continue;
        }
        // Length of the sequence and the allowed range of its second byte (Unicode table 3-7).
        std::size_t length = 0;
        // The narrowed bounds shut out overlong forms (E0, F0), surrogates (ED) and values past
        // U+10FFFF (F4), which the lead byte alone cannot reveal.
        std::uint8_t lo = 0x80;
        std::uint8_t hi = 0xBF;
        if (InRange(lead, 0xC2, 0xDF)) {
            length = 2;
        } else if (lead == 0xE0) {
            length = 3;
            lo = 0xA0;
        } else if (InRange(lead, 0xE1, 0xEC) || InRange(lead, 0xEE, 0xEF)) {
            length = 3;
        } else if (lead == 0xED) {
            length = 3;
            hi = 0x9F;
        } else if (lead == 0xF0) {
            length = 4;
            lo = 0x90;
        } else if (InRange(lead, 0xF1, 0xF3)) {
            length = 4;
        } else if (lead == 0xF4) {
            length = 4;
            hi = 0x8F;
        }
        // Reached by stray continuation bytes, by C0 and C1, and by F5 and above. One byte is
        // consumed, so the loop always advances.
        if (length == 0) {
            AppendUtf8(out, kReplacement);
            ++i;
            continue;
        }
        // Take as many well-formed bytes as there are; a shortfall replaces the part taken.
        std::size_t taken = 1;
        while (taken < length && i + taken < count) {
            const std::uint8_t b = bytes[i + taken];
            const bool ok = taken == 1 ? InRange(b, lo, hi) : InRange(b, 0x80, 0xBF);
            if (!ok) {
                break;
            }
            ++taken;
        }
        if (taken == length) {
            out.append(reinterpret_cast<const char*>(bytes + i), length);
        } else {
            AppendUtf8(out, kReplacement);
        }
        // Steps over the accepted bytes only, so the byte that broke the sequence is read again as
        // a lead: E2 82 41 gives one U+FFFD, then the letter A.
        i += taken;
    }
    return out;
}

std::string DecodeUtf16Le(const std::uint8_t* bytes, std::size_t count) {
    std::string out;
    // A two-byte unit yields at most three bytes and a four-byte pair yields four, so only an odd
    // trailing byte can exceed this.
    out.reserve(count + count / 2);
    const std::size_t units = count / 2;
    auto unitAt = [bytes](std::size_t k) -> char32_t {
        return static_cast<char32_t>(bytes[2 * k] | (bytes[2 * k + 1] << 8));
    };
    for (std::size_t k = 0; k < units; ++k) {
        const char32_t unit = unitAt(k);
        if (unit >= 0xD800 && unit <= 0xDBFF && k + 1 < units) {
            const char32_t next = unitAt(k + 1);
            if (next >= 0xDC00 && next <= 0xDFFF) {
                // D83D DE00 gives 0x10000 + 0xF400 + 0x200 = U+1F600. The extra step of k skips
                // the second half of the pair.
                AppendUtf8(out, 0x10000 + ((unit - 0xD800) << 10) + (next - 0xDC00));
                ++k;
                continue;
            }
        }
        // A high surrogate without its partner costs one U+FFFD, and the unit after it is still
        // decoded on its own.
        AppendUtf8(out, (unit >= 0xD800 && unit <= 0xDFFF) ? kReplacement : unit);
    }
    if (count % 2 != 0) {
        AppendUtf8(out, kReplacement);
    }
    return out;
}

} // namespace luaframe
