// The publisher's Ed25519 key pair for the content builder: made at build time, its private half
// kept in a PEM file inside the build folder (owner-only), its public half written into the start
// scene's configuration as 64 hex digits. The builder signs the code bundle with it.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

typedef struct evp_pkey_st EVP_PKEY;

namespace sample {

class SigningKey {
public:
    // A new random key pair, kept in memory only.
    static SigningKey Generate();

    // The key pair stored at `pemPath` (PKCS#8 PEM); when the file does not exist, a new pair is
    // made and stored there, readable by the owner only. Throws engine::IOException for a file
    // that cannot be read, written or is not an Ed25519 private key.
    static SigningKey LoadOrCreate(const std::string& pemPath);

    // The 32-byte raw public key as 64 lowercase hex digits.
    std::string PublicKeyHex() const;

    // The raw 64-byte Ed25519 signature of `message`.
    std::array<std::uint8_t, 64> Sign(std::span<const std::uint8_t> message) const;

private:
    explicit SigningKey(std::shared_ptr<EVP_PKEY> key) : m_key(std::move(key)) {}

    std::shared_ptr<EVP_PKEY> m_key;
};

} // namespace sample
