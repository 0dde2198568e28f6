#include "src/assets/BundleSignature.h"

#include "platform/base/StringTools.h"
#include "platform/engine/AssetBundle.h"
#include "platform/io/ZipArchive.h"

#include <algorithm>
#include <array>
#include <memory>
#include <openssl/evp.h>
#include <set>
#include <vector>

namespace Common {
namespace {

constexpr std::size_t kSignatureSize = 64;
constexpr std::size_t kPublicKeySize = 32;

void Fail(std::string* error, std::string text) {
    if (error) {
        *error = std::move(text);
    }
}

void AppendSha256Hex(std::string& out, std::span<const std::uint8_t> bytes) {
    std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
    unsigned int length = 0;
    // EVP_Digest only fails when the library cannot allocate; a manifest without the hash would
    // never verify, so failing loudly is the honest answer.
    if (EVP_Digest(bytes.data(), bytes.size(), digest.data(), &length, EVP_sha256(), nullptr) !=
        1) {
        throw std::bad_alloc();
    }
    out += base::ToHex(std::span<const std::uint8_t>(digest.data(), length));
}

int HexValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

bool ParseKey(std::string_view hex, std::array<std::uint8_t, kPublicKeySize>& key) {
    if (hex.size() != kPublicKeySize * 2) {
        return false;
    }
    for (std::size_t i = 0; i < kPublicKeySize; ++i) {
        const int high = HexValue(hex[2 * i]);
        const int low = HexValue(hex[2 * i + 1]);
        if (high < 0 || low < 0) {
            return false;
        }
        key[i] = static_cast<std::uint8_t>(high << 4 | low);
    }
    return true;
}

struct PkeyDeleter {
    void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
struct MdCtxDeleter {
    void operator()(EVP_MD_CTX* ctx) const { EVP_MD_CTX_free(ctx); }
};

bool VerifyEd25519(const std::array<std::uint8_t, kPublicKeySize>& publicKey,
                   std::span<const std::uint8_t> signature, std::string_view message) {
    std::unique_ptr<EVP_PKEY, PkeyDeleter> key(
        EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr, publicKey.data(), publicKey.size()));
    std::unique_ptr<EVP_MD_CTX, MdCtxDeleter> ctx(EVP_MD_CTX_new());
    if (!key || !ctx) {
        return false;
    }
    if (EVP_DigestVerifyInit(ctx.get(), nullptr, nullptr, nullptr, key.get()) != 1) {
        return false;
    }
    return EVP_DigestVerify(ctx.get(), signature.data(), signature.size(),
                            reinterpret_cast<const unsigned char*>(message.data()),
                            message.size()) == 1;
}

struct ArchiveEntries {
    std::vector<io::Bytes> contents;
    std::vector<BundleEntryView> views;
};

ArchiveEntries ReadAll(const engine::AssetBundle& bundle) {
    ArchiveEntries all;
    const std::vector<std::string>& names = bundle.GetAllAssetNames();
    all.contents.reserve(names.size());
    for (const std::string& name : names) {
        all.contents.push_back(bundle.ReadEntry(name));
    }
    for (std::size_t i = 0; i < names.size(); ++i) {
        all.views.push_back({names[i], all.contents[i]});
    }
    return all;
}

ArchiveEntries ReadAll(const io::ZipArchive& archive) {
    ArchiveEntries all;
    const std::vector<std::string>& names = archive.Entries();
    all.contents.reserve(names.size());
    for (std::size_t i = 0; i < names.size(); ++i) {
        all.contents.push_back(archive.ReadBytes(i));
    }
    for (std::size_t i = 0; i < names.size(); ++i) {
        all.views.push_back({names[i], all.contents[i]});
    }
    return all;
}

bool IsSafeName(std::string_view name) {
    return name.find_first_of(std::string_view("\n\r\0", 3)) == std::string_view::npos;
}

} // namespace

std::string Sha256Hex(std::span<const std::uint8_t> bytes) {
    std::string hex;
    AppendSha256Hex(hex, bytes);
    return hex;
}

std::string BuildManifest(std::span<const BundleEntryView> entries) {
    std::vector<const BundleEntryView*> sorted;
    sorted.reserve(entries.size());
    for (const BundleEntryView& entry : entries) {
        if (entry.name != kBundleSignatureEntry) {
            sorted.push_back(&entry);
        }
    }
    // std::string_view compares through char_traits<char>, which orders as unsigned bytes.
    std::stable_sort(
        sorted.begin(), sorted.end(),
        [](const BundleEntryView* a, const BundleEntryView* b) { return a->name < b->name; });
    std::string manifest;
    for (const BundleEntryView* entry : sorted) {
        AppendSha256Hex(manifest, entry->bytes);
        manifest += "  ";
        manifest += entry->name;
        manifest += '\n';
    }
    return manifest;
}

bool Verify(std::span<const BundleEntryView> entries, std::string_view publicKeyHex,
            std::string* error) {
    if (publicKeyHex.empty()) {
        Fail(error, "no code-signing public key is configured (GameConfig m_codeSigningKey), so "
                    "no downloaded bundle can be verified");
        return false;
    }
    std::array<std::uint8_t, kPublicKeySize> publicKey{};
    if (!ParseKey(publicKeyHex, publicKey)) {
        Fail(error, "the code-signing public key is not 64 hexadecimal digits");
        return false;
    }

    const BundleEntryView* signature = nullptr;
    std::set<std::string_view> names;
    for (const BundleEntryView& entry : entries) {
        if (!IsSafeName(entry.name)) {
            Fail(error, "an entry name holds a line break or NUL");
            return false;
        }
        if (!names.insert(entry.name).second) {
            Fail(error, "the bundle holds two entries named \"" + std::string(entry.name) + "\"");
            return false;
        }
        if (entry.name == kBundleSignatureEntry) {
            signature = &entry;
        }
    }
    if (!signature) {
        Fail(error, "the bundle carries no signature (no entry \"bundle.sig\")");
        return false;
    }
    if (signature->bytes.size() != kSignatureSize) {
        Fail(error, "the signature entry \"bundle.sig\" holds " +
                        std::to_string(signature->bytes.size()) + " bytes instead of 64");
        return false;
    }
    if (!VerifyEd25519(publicKey, signature->bytes, BuildManifest(entries))) {
        Fail(error, "the signature does not match the bundle's entries under the configured key");
        return false;
    }
    return true;
}

std::string BuildManifest(const io::ZipArchive& archive) {
    return BuildManifest(ReadAll(archive).views);
}

bool Verify(const io::ZipArchive& archive, std::string_view publicKeyHex, std::string* error) {
    return Verify(ReadAll(archive).views, publicKeyHex, error);
}

std::string BuildManifest(const engine::AssetBundle& bundle) {
    return BuildManifest(ReadAll(bundle).views);
}

bool Verify(const engine::AssetBundle& bundle, std::string_view publicKeyHex, std::string* error) {
    return Verify(ReadAll(bundle).views, publicKeyHex, error);
}

} // namespace Common
