/*
 * Both directions use OpenSSL's one-shot block functions; decoding adds its own strict checks of
 * length, alphabet and padding around them, and failures all end in the same FormatException.
 */
#include "src/luaframe/Base64.h"

#include "platform/base/Errors.h"

#include <openssl/evp.h>

namespace luaframe {
namespace {

bool IsBase64Char(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' ||
           c == '/';
}

[[noreturn]] void ThrowNotBase64() {
    throw engine::FormatException(
        "The input is not a valid Base-64 string as it contains a non-base 64 character, more "
        "than two padding characters, or an illegal character among the padding characters.");
}

} // namespace

std::string Base64Encode(std::span<const std::uint8_t> bytes) {
    // Four characters for every three bytes, rounded up: 4 bytes need 8 characters.
    // EVP_EncodeBlock also writes a terminating zero, which falls on the string's own terminator
    // and is not counted in its result.
    std::string text(4 * ((bytes.size() + 2) / 3), '\0');
    const int written = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data()), bytes.data(),
                                        static_cast<int>(bytes.size()));
    text.resize(static_cast<std::size_t>(written));
    return text;
}

std::vector<std::uint8_t> Base64Decode(std::string_view text) {
    if (text.size() % 4 != 0) {
        ThrowNotBase64();
    }
    std::size_t padding = 0;
    // At most two "=" are taken as padding; any other one fails the alphabet check below, as in
    // "====".
    while (padding < 2 && padding < text.size() && text[text.size() - 1 - padding] == '=') {
        ++padding;
    }
    // Needed because EVP_DecodeBlock itself tolerates some surrounding white space, which would
    // make the size computed at the end wrong.
    for (std::size_t i = 0; i < text.size() - padding; ++i) {
        if (!IsBase64Char(text[i])) {
            ThrowNotBase64();
        }
    }
    std::vector<std::uint8_t> bytes(3 * (text.size() / 4));
    if (text.empty()) {
        return bytes;
    }
    // For "TQ==" it reports 3 bytes, of which the 2 for the padding are cut off, leaving 1.
    const int written =
        EVP_DecodeBlock(bytes.data(), reinterpret_cast<const unsigned char*>(text.data()),
                        static_cast<int>(text.size()));
    if (written < 0) {
        ThrowNotBase64();
    }
    // EVP_DecodeBlock keeps the padding as zero bytes.
    bytes.resize(static_cast<std::size_t>(written) - padding);
    return bytes;
}

} // namespace luaframe
