#include "platform/base/Errors.h"
#include "platform/io/File.h"
#include "src/foundation/KVMD5.h"
#include "src/foundation/Utils.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using testsupport::TempFolder;
using namespace UnityGMClient::Network::Utility;

namespace {

// The test suite of RFC 1321, appendix A.5.
struct Vector {
    const char* text;
    const char* md5;
};
constexpr Vector kRfc1321[] = {
    {"", "d41d8cd98f00b204e9800998ecf8427e"},
    {"a", "0cc175b9c0f1b6a831c399e269772661"},
    {"abc", "900150983cd24fb0d6963f7d28e17f72"},
    {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
    {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
    {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
     "d174ab98d277d9f5a5611c2c9f419d9f"},
    {"1234567890123456789012345678901234567890123456789012345678901234567890123456789"
     "0",
     "57edf4a22be3c955ac49da2e2107b67a"},
};

std::vector<std::uint8_t> BytesOf(std::string_view text) {
    return {text.begin(), text.end()};
}

} // namespace

TEST(KVMD5Tests, EveryFormGivesTheRfc1321Digests) {
    TempFolder folder;
    for (const Vector& v : kRfc1321) {
        SCOPED_TRACE(v.text);
        const auto bytes = BytesOf(v.text);
        EXPECT_EQ(KVMD5::CalculateMD5(v.text), v.md5);
        EXPECT_EQ(KVMD5::GetByteMd5String(bytes), v.md5);
        EXPECT_EQ(KVMD5::GetMD5HashFromFile(bytes), v.md5);
        EXPECT_EQ(Utils::GetMD5HashFromFile(bytes), v.md5);
        EXPECT_EQ(Md5Hex(KVMD5::getMd5Hash(v.text)), v.md5);

        const std::string path = folder / "vector.bin";
        io::File::WriteAllBytes(path, bytes);
        EXPECT_EQ(KVMD5::GetFileMd5String(path), v.md5);
    }
}

TEST(KVMD5Tests, RawDigestIsSixteenBytesInOrder) {
    const auto digest = KVMD5::getMd5Hash("abc");
    const std::array<std::uint8_t, 16> expected = {0x90, 0x01, 0x50, 0x98, 0x3c, 0xd2, 0x4f, 0xb0,
                                                   0xd6, 0x96, 0x3f, 0x7d, 0x28, 0xe1, 0x7f, 0x72};
    EXPECT_EQ(digest, expected);
}

TEST(KVMD5Tests, TextsAreHashedAsUtf8) {
    // "héllo": the é is the two bytes C3 A9.
    EXPECT_EQ(KVMD5::CalculateMD5("h\xC3\xA9llo"), "be50e8478cf24ff3595bc7307fb91b50");
    EXPECT_EQ(Md5Hex(KVMD5::getMd5Hash("h\xC3\xA9llo")), "be50e8478cf24ff3595bc7307fb91b50");
}

TEST(KVMD5Tests, FileDigestCoversFilesLargerThanOneReadChunk) {
    TempFolder folder;
    std::vector<std::uint8_t> big(300 * 1024 + 7);
    for (std::size_t i = 0; i < big.size(); ++i) {
        big[i] = static_cast<std::uint8_t>(i * 31 + (i >> 9));
    }
    const std::string path = folder / "big.bin";
    io::File::WriteAllBytes(path, big);
    EXPECT_EQ(KVMD5::GetFileMd5String(path), KVMD5::GetByteMd5String(big));
}

TEST(KVMD5Tests, MissingInputs) {
    TempFolder folder;
    EXPECT_EQ(KVMD5::GetByteMd5String(std::nullopt), "");
    EXPECT_EQ(KVMD5::GetByteMd5String(std::vector<std::uint8_t>{}),
              "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(KVMD5::GetFileMd5String(folder / "absent.bin"), "");
    // A folder is not a file.
    EXPECT_EQ(KVMD5::GetFileMd5String(folder / ""), "");

    EXPECT_THROW(KVMD5::CalculateMD5(std::nullopt), engine::ArgumentNullException);
    EXPECT_THROW(KVMD5::getMd5Hash(std::nullopt), engine::ArgumentNullException);
}

TEST(KVMD5Tests, HashFromMissingBlockFailsWithItsOwnMessage) {
    for (auto* hash : {&KVMD5::GetMD5HashFromFile, &Utils::GetMD5HashFromFile}) {
        try {
            hash(std::nullopt);
            FAIL() << "a missing block must fail";
        } catch (const engine::Exception& error) {
            EXPECT_EQ(std::string(error.what()).rfind("GetMD5HashFromFile() fail,error:", 0), 0u)
                << error.what();
        }
    }
}
