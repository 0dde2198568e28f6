#include "sample/content/SigningKey.h"

#include "platform/base/Errors.h"
#include "platform/base/StringTools.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <unistd.h>

namespace sample {
namespace {

std::string OpenSslError() {
    const unsigned long code = ERR_get_error();
    ERR_clear_error();
    if (code == 0) {
        return "unknown OpenSSL error";
    }
    char text[256];
    ERR_error_string_n(code, text, sizeof text);
    return text;
}

std::shared_ptr<EVP_PKEY> Own(EVP_PKEY* key) {
    return {key, EVP_PKEY_free};
}

} // namespace

SigningKey SigningKey::Generate() {
    EVP_PKEY* key = EVP_PKEY_Q_keygen(nullptr, nullptr, "ED25519");
    if (key == nullptr) {
        throw engine::InvalidOperationException("Cannot make an Ed25519 key: " + OpenSslError());
    }
    return SigningKey(Own(key));
}

SigningKey SigningKey::LoadOrCreate(const std::string& pemPath) {
    if (std::FILE* in = std::fopen(pemPath.c_str(), "rb")) {
        EVP_PKEY* key = PEM_read_PrivateKey(in, nullptr, nullptr, nullptr);
        std::fclose(in);
        if (key == nullptr || EVP_PKEY_get_base_id(key) != EVP_PKEY_ED25519) {
            EVP_PKEY_free(key);
            throw engine::IOException("Not an Ed25519 private key: " + pemPath);
        }
        return SigningKey(Own(key));
    }
    if (errno != ENOENT) {
        throw engine::IOException("Cannot read " + pemPath + ": " + std::strerror(errno));
    }

    SigningKey made = Generate();
    // Owner-only from the first byte on: the file is created with that mode, never widened.
    const int fd = ::open(pemPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
        throw engine::IOException("Cannot create " + pemPath + ": " + std::strerror(errno));
    }
    std::FILE* out = ::fdopen(fd, "wb");
    if (out == nullptr) {
        ::close(fd);
        throw engine::IOException("Cannot write " + pemPath + ": " + std::strerror(errno));
    }
    const bool written =
        PEM_write_PrivateKey(out, made.m_key.get(), nullptr, nullptr, 0, nullptr, nullptr) == 1;
    const bool closed = std::fclose(out) == 0;
    if (!written || !closed) {
        std::remove(pemPath.c_str());
        throw engine::IOException("Cannot write " + pemPath);
    }
    return made;
}

std::string SigningKey::PublicKeyHex() const {
    std::uint8_t raw[32];
    std::size_t length = sizeof raw;
    if (EVP_PKEY_get_raw_public_key(m_key.get(), raw, &length) != 1 || length != sizeof raw) {
        throw engine::InvalidOperationException("Cannot read the public key: " + OpenSslError());
    }
    return base::ToHex(raw);
}

std::array<std::uint8_t, 64> SigningKey::Sign(std::span<const std::uint8_t> message) const {
    std::array<std::uint8_t, 64> signature{};
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(),
                                                                    EVP_MD_CTX_free);
    std::size_t length = signature.size();
    if (!context ||
        EVP_DigestSignInit(context.get(), nullptr, nullptr, nullptr, m_key.get()) != 1 ||
        EVP_DigestSign(context.get(), signature.data(), &length, message.data(), message.size()) !=
            1 ||
        length != signature.size()) {
        throw engine::InvalidOperationException("Cannot sign: " + OpenSslError());
    }
    return signature;
}

} // namespace sample
