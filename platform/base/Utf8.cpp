#include "platform/base/Utf8.h"

#include <cstdint>

namespace base {
namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

bool InRange(std::uint8_t byte, std::uint8_t low, std::uint8_t high) {
    return byte >= low && byte <= high;
}

// Length of the well-formed sequence at `at`, or 0 when it is ill-formed; `badLength` then
// receives the length of its maximal ill-formed part (at least 1), which is replaced as one.
std::size_t SequenceLength(std::string_view bytes, std::size_t at, std::size_t& badLength) {
    const auto byte = [&](std::size_t i) {
        return static_cast<std::uint8_t>(bytes[at + i]);
    };
    const std::uint8_t lead = byte(0);
    if (lead < 0x80) {
        return 1;
    }
    std::size_t length = 0;
    std::uint8_t low = 0x80;
    std::uint8_t high = 0xBF;
    if (InRange(lead, 0xC2, 0xDF)) {
        length = 2;
    } else if (InRange(lead, 0xE0, 0xEF)) {
        length = 3;
        low = lead == 0xE0 ? 0xA0 : 0x80;  // no overlong forms
        high = lead == 0xED ? 0x9F : 0xBF; // no surrogates
    } else if (InRange(lead, 0xF0, 0xF4)) {
        length = 4;
        low = lead == 0xF0 ? 0x90 : 0x80;  // no overlong forms
        high = lead == 0xF4 ? 0x8F : 0xBF; // nothing past U+10FFFF
    } else {
        badLength = 1;
        return 0;
    }
    // The second byte has the lead's own range; the later ones are plain continuation bytes.
    for (std::size_t i = 1; i < length; ++i) {
        if (at + i >= bytes.size() ||
            !InRange(byte(i), i == 1 ? low : 0x80, i == 1 ? high : 0xBF)) {
            badLength = i;
            return 0;
        }
    }
    return length;
}

} // namespace

std::string DecodeUtf8(std::string_view bytes) {
    std::string text;
    text.reserve(bytes.size());
    std::size_t at = 0;
    while (at < bytes.size()) {
        std::size_t badLength = 0;
        const std::size_t length = SequenceLength(bytes, at, badLength);
        if (length > 0) {
            text.append(bytes.substr(at, length));
            at += length;
        } else {
            text.append(kReplacement);
            at += badLength;
        }
    }
    return text;
}

} // namespace base
