// A publisher's Ed25519 key pair made afresh, as the content builder makes one per build: the
// public key in the hex form the start scene carries, and signatures over a message (a code
// bundle's manifest). Header-only, shared by the test folders.
#pragma once

#include "platform/base/StringTools.h"

#include <cstdint>
#include <memory>
#include <openssl/evp.h>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace testsupport {

class TestPublisher {
public:
    TestPublisher() : m_key(EVP_PKEY_Q_keygen(nullptr, nullptr, "ED25519"), EVP_PKEY_free) {
        if (!m_key)
            throw std::runtime_error("cannot make an Ed25519 key");
    }

    std::string PublicKeyHex() const {
        std::uint8_t raw[32];
        std::size_t length = sizeof raw;
        if (EVP_PKEY_get_raw_public_key(m_key.get(), raw, &length) != 1)
            throw std::runtime_error("cannot read the public key");
        return base::ToHex(std::span<const std::uint8_t>(raw, length));
    }

    std::vector<std::uint8_t> Sign(std::string_view message) const {
        std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(),
                                                                        EVP_MD_CTX_free);
        std::vector<std::uint8_t> signature(64);
        std::size_t length = signature.size();
        if (!context ||
            EVP_DigestSignInit(context.get(), nullptr, nullptr, nullptr, m_key.get()) != 1 ||
            EVP_DigestSign(context.get(), signature.data(), &length,
                           reinterpret_cast<const unsigned char*>(message.data()),
                           message.size()) != 1)
            throw std::runtime_error("cannot sign");
        signature.resize(length);
        return signature;
    }

private:
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> m_key;
};

} // namespace testsupport
