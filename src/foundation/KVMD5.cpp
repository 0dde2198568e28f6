#include "src/foundation/KVMD5.h"

#include "platform/base/Errors.h"
#include "platform/base/StringTools.h"
#include "platform/io/File.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <openssl/evp.h>

namespace UnityGMClient::Network::Utility {
namespace {

using Digest = std::array<std::uint8_t, 16>;

struct ContextDeleter {
    void operator()(EVP_MD_CTX* context) const noexcept { EVP_MD_CTX_free(context); }
};
using Context = std::unique_ptr<EVP_MD_CTX, ContextDeleter>;

[[noreturn]] void CryptoFailure(const char* step) {
    throw engine::InvalidOperationException(std::string("MD5 digest failed in ") + step + ".");
}

Context BeginDigest() {
    Context context(EVP_MD_CTX_new());
    if (!context) {
        CryptoFailure("EVP_MD_CTX_new");
    }
    if (EVP_DigestInit_ex(context.get(), EVP_md5(), nullptr) != 1) {
        CryptoFailure("EVP_DigestInit_ex");
    }
    return context;
}

void AddToDigest(EVP_MD_CTX* context, const void* data, std::size_t size) {
    if (size != 0 && EVP_DigestUpdate(context, data, size) != 1) {
        CryptoFailure("EVP_DigestUpdate");
    }
}

Digest EndDigest(EVP_MD_CTX* context) {
    Digest digest{};
    unsigned int length = 0;
    if (EVP_DigestFinal_ex(context, digest.data(), &length) != 1 || length != digest.size()) {
        CryptoFailure("EVP_DigestFinal_ex");
    }
    return digest;
}

struct FileCloser {
    void operator()(std::FILE* file) const noexcept { std::fclose(file); }
};

std::span<const std::uint8_t> TextBytes(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

std::string_view RequireText(const Md5Text& input) {
    if (!input) {
        throw engine::ArgumentNullException("input");
    }
    return *input;
}

} // namespace

std::string Md5Hex(const Digest& digest) {
    return base::ToHex(digest);
}

Digest Md5Of(std::span<const std::uint8_t> bytes) {
    Context context = BeginDigest();
    AddToDigest(context.get(), bytes.data(), bytes.size());
    return EndDigest(context.get());
}

Digest KVMD5::getMd5Hash(Md5Text input) {
    return Md5Of(TextBytes(RequireText(input)));
}

std::string KVMD5::GetFileMd5String(const std::string& filePath) {
    if (!io::File::Exists(filePath)) {
        return {};
    }
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(filePath.c_str(), "rb"));
    if (!file) {
        throw engine::IOException("Cannot open file '" + filePath + "': " + std::strerror(errno));
    }
    Context context = BeginDigest();
    std::uint8_t chunk[64 * 1024];
    for (;;) {
        const std::size_t n = std::fread(chunk, 1, sizeof chunk, file.get());
        AddToDigest(context.get(), chunk, n);
        if (n < sizeof chunk) {
            if (std::ferror(file.get())) {
                throw engine::IOException("Cannot read file '" + filePath +
                                          "': " + std::strerror(errno));
            }
            break;
        }
    }
    return Md5Hex(EndDigest(context.get()));
}

std::string KVMD5::GetByteMd5String(Md5Input srcArr) {
    if (!srcArr) {
        return {};
    }
    return Md5Hex(Md5Of(*srcArr));
}

std::string KVMD5::GetMD5HashFromFile(Md5Input stream) {
    try {
        if (!stream) {
            throw engine::ArgumentNullException("stream");
        }
        return Md5Hex(Md5Of(*stream));
    } catch (const std::exception& error) {
        throw engine::Exception(std::string("GetMD5HashFromFile() fail,error:") + error.what());
    }
}

std::string KVMD5::CalculateMD5(Md5Text input) {
    return Md5Hex(Md5Of(TextBytes(RequireText(input))));
}

} // namespace UnityGMClient::Network::Utility
