// MD5 digests (RFC 1321) of texts, byte blocks and files, as 16 raw bytes or as 32 lowercase
// hexadecimal digits, for the game logic's integrity checks and cache keys. Plain functions over
// OpenSSL's EVP interface: safe on any thread, no state.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace UnityGMClient::Network::Utility {

// A byte block that may be missing (std::nullopt), as distinct from an empty one.
using Md5Input = std::optional<std::span<const std::uint8_t>>;
// A text that may be missing (std::nullopt), as distinct from an empty one.
using Md5Text = std::optional<std::string_view>;

class KVMD5 {
public:
    KVMD5() = default;

    // MD5 of the text's bytes in the platform's default encoding, UTF-8 (texts here are UTF-8
    // already). A missing text throws engine::ArgumentNullException("input").
    static std::array<std::uint8_t, 16> getMd5Hash(Md5Text input);

    // MD5 of the file's content as hexadecimal text; empty text when no file exists at the path.
    // A file that exists but cannot be read throws engine::IOException naming the path.
    static std::string GetFileMd5String(const std::string& filePath);

    // MD5 of the block as hexadecimal text; empty text for a missing block.
    static std::string GetByteMd5String(Md5Input srcArr);

    // MD5 of the block as hexadecimal text. Any failure, a missing block included, throws
    // engine::Exception with the message "GetMD5HashFromFile() fail,error:" and the cause's text.
    static std::string GetMD5HashFromFile(Md5Input stream);

    // MD5 of the text's UTF-8 bytes as hexadecimal text. A missing text throws
    // engine::ArgumentNullException("input").
    static std::string CalculateMD5(Md5Text input);
};

// The 16 digest bytes as 32 lowercase hexadecimal digits, in byte order.
std::string Md5Hex(const std::array<std::uint8_t, 16>& digest);

// MD5 of a byte block. Throws engine::InvalidOperationException when the digest cannot be
// computed (the crypto library refuses it).
std::array<std::uint8_t, 16> Md5Of(std::span<const std::uint8_t> bytes);

} // namespace UnityGMClient::Network::Utility
