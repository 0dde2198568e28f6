#include "platform/base/Errors.h"
#include "platform/io/File.h"
#include "sample/content/SigningKey.h"
#include "tests/io/TestFiles.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <sys/stat.h>

namespace {

io::Bytes FromHex(const std::string& hex) {
    io::Bytes bytes;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
        bytes.push_back(static_cast<std::uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    }
    return bytes;
}

// Verifies with nothing but the published hex key, as the launcher does.
bool VerifyWithPublicHex(const std::string& publicHex, const io::Bytes& message,
                         const std::array<std::uint8_t, 64>& signature) {
    const io::Bytes raw = FromHex(publicHex);
    EVP_PKEY* key = EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr, raw.data(), raw.size());
    if (key == nullptr) {
        return false;
    }
    EVP_MD_CTX* context = EVP_MD_CTX_new();
    const bool ok = EVP_DigestVerifyInit(context, nullptr, nullptr, nullptr, key) == 1 &&
                    EVP_DigestVerify(context, signature.data(), signature.size(), message.data(),
                                     message.size()) == 1;
    EVP_MD_CTX_free(context);
    EVP_PKEY_free(key);
    return ok;
}

TEST(SigningKey, SignaturesVerifyUnderThePublishedKeyOnly) {
    const auto key = sample::SigningKey::Generate();
    const std::string hex = key.PublicKeyHex();
    ASSERT_EQ(hex.size(), 64u);
    EXPECT_EQ(hex.find_first_not_of("0123456789abcdef"), std::string::npos);

    const io::Bytes message = testfiles::ToBytes("manifest line\n");
    const auto signature = key.Sign(message);
    EXPECT_TRUE(VerifyWithPublicHex(hex, message, signature));

    io::Bytes altered = message;
    altered[0] ^= 1;
    EXPECT_FALSE(VerifyWithPublicHex(hex, altered, signature));
    EXPECT_FALSE(
        VerifyWithPublicHex(sample::SigningKey::Generate().PublicKeyHex(), message, signature));
}

TEST(SigningKey, StoredOwnerOnlyAndReusedAtTheNextBuild) {
    testfiles::TempFolder folder;
    const std::string pem = folder / "publisher.pem";
    const auto first = sample::SigningKey::LoadOrCreate(pem);
    ASSERT_TRUE(io::File::Exists(pem));
    struct stat info {};
    ASSERT_EQ(::stat(pem.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    const auto again = sample::SigningKey::LoadOrCreate(pem);
    EXPECT_EQ(again.PublicKeyHex(), first.PublicKeyHex());
    const io::Bytes message = testfiles::ToBytes("x");
    EXPECT_TRUE(VerifyWithPublicHex(first.PublicKeyHex(), message, again.Sign(message)));
}

TEST(SigningKey, ForeignFileIsRefused) {
    testfiles::TempFolder folder;
    const std::string pem = folder / "publisher.pem";
    io::File::WriteAllText(pem, "not a key");
    EXPECT_THROW(sample::SigningKey::LoadOrCreate(pem), engine::IOException);
    EXPECT_THROW(sample::SigningKey::LoadOrCreate(folder / "missing/publisher.pem"),
                 engine::IOException);
}

} // namespace
