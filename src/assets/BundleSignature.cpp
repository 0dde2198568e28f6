/*
 * Decides whether a bundle's entries match an Ed25519 signature stored beside them in the entry
 * kBundleSignatureEntry. The entries are reduced to one text, the manifest, holding the SHA-256
 * and name of each entry except the signature, and it is this text that is signed. Both checking
 * paths, over entries in memory and over an archive, test the key and the names before they hash
 * anything and end in the same signature check. The bundle form goes through the archive form, and
 * PendingVerification runs that form on the shared IO pool, handing its result back through a
 * state shared with the worker.
 */
#include "src/assets/BundleSignature.h"

#include "platform/base/Errors.h"
#include "platform/base/StringTools.h"
#include "platform/engine/AssetBundle.h"
#include "platform/io/IoPool.h"
#include "platform/io/ZipArchive.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <openssl/evp.h>
#include <optional>
#include <set>
#include <vector>

namespace Common {
namespace {

constexpr std::size_t kSignatureSize = 64;
constexpr std::size_t kPublicKeySize = 32;

// Writes the reason only when the caller asked for one. Success never touches the string, so a
// caller's old text stays in it.
void Fail(std::string* error, std::string text) {
    if (error) {
        *error = std::move(text);
    }
}

struct MdCtxDeleter {
    void operator()(EVP_MD_CTX* ctx) const { EVP_MD_CTX_free(ctx); }
};

// SHA-256 fed piece by piece. The EVP calls only fail when the library cannot allocate; a
// manifest without the hash would never verify, so that fails loudly.
class Sha256 {
public:
    Sha256() : m_ctx(EVP_MD_CTX_new()) {
        if (!m_ctx || EVP_DigestInit_ex(m_ctx.get(), EVP_sha256(), nullptr) != 1) {
            throw std::bad_alloc();
        }
    }
    void Add(std::span<const std::uint8_t> bytes) {
        if (EVP_DigestUpdate(m_ctx.get(), bytes.data(), bytes.size()) != 1) {
            throw std::bad_alloc();
        }
    }
    // Ends the hash: the context takes no more input after EVP_DigestFinal_ex, so one object gives
    // one digest. The text is appended, and what `out` already held is kept.
    void AppendHex(std::string& out) {
        std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
        unsigned int length = 0;
        if (EVP_DigestFinal_ex(m_ctx.get(), digest.data(), &length) != 1) {
            throw std::bad_alloc();
        }
        // Only the first `length` bytes are the digest, 32 for SHA-256; the buffer is sized for
        // the longest digest the library knows.
        out += base::ToHex(std::span<const std::uint8_t>(digest.data(), length));
    }

private:
    std::unique_ptr<EVP_MD_CTX, MdCtxDeleter> m_ctx;
};

void AppendSha256Hex(std::string& out, std::span<const std::uint8_t> bytes) {
    Sha256 hash;
    hash.Add(bytes);
    hash.AppendHex(out);
}

// Gives -1 for anything but a hexadecimal digit, which ParseKey relies on to refuse the key.
int HexValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Two digits make one byte: "a3" gives 10 << 4 | 3 = 163. On failure `key` may be partly written,
// so it is usable only after true.
bool ParseKey(std::string_view hex, std::array<std::uint8_t, kPublicKeySize>& key) {
    // The exact length also keeps the index 2 * i + 1 below, at most 63, inside the text.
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

bool VerifyEd25519(const std::array<std::uint8_t, kPublicKeySize>& publicKey,
                   std::span<const std::uint8_t> signature, std::string_view message) {
    std::unique_ptr<EVP_PKEY, PkeyDeleter> key(
        EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr, publicKey.data(), publicKey.size()));
    std::unique_ptr<EVP_MD_CTX, MdCtxDeleter> ctx(EVP_MD_CTX_new());
    if (!key || !ctx) {
        return false;
    }
    // Ed25519 does its own hashing, so the digest argument must be null, and the message goes in
    // whole with one EVP_DigestVerify call.
    if (EVP_DigestVerifyInit(ctx.get(), nullptr, nullptr, nullptr, key.get()) != 1) {
        return false;
    }
    // Only 1 means a match: a mismatch gives 0 and other errors may give a negative value, which
    // would pass as true if merely converted to bool.
    return EVP_DigestVerify(ctx.get(), signature.data(), signature.size(),
                            reinterpret_cast<const unsigned char*>(message.data()),
                            message.size()) == 1;
}

// A line break ends a manifest line, so a name holding one could make a single entry read like two
// and give two different bundles the same manifest. The length 3 is spelled out because the
// literal holds a NUL, where the set would otherwise end.
bool IsSafeName(std::string_view name) {
    return name.find_first_of(std::string_view("\n\r\0", 3)) == std::string_view::npos;
}

// One entry of a manifest: its name and the SHA-256 of its bytes.
struct HashedEntry {
    // Borrowed from the caller's entries or the archive's name list, which must outlive this
    // struct.
    std::string_view name;
    std::string sha256Hex;
};

// Sorting makes the text independent of the order of entries in the bundle: "a" and "B" come out
// as "B", "a", since 0x42 is below 0x61. The signature entry is left out because a signature
// cannot cover itself.
std::string ManifestOf(std::vector<HashedEntry> entries) {
    std::erase_if(entries,
                  [](const HashedEntry& entry) { return entry.name == kBundleSignatureEntry; });
    // std::string_view compares through char_traits<char>, which orders as unsigned bytes.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const HashedEntry& a, const HashedEntry& b) { return a.name < b.name; });
    std::string manifest;
    for (const HashedEntry& entry : entries) {
        manifest += entry.sha256Hex;
        manifest += "  ";
        manifest += entry.name;
        manifest += '\n';
    }
    return manifest;
}

bool CheckKey(std::string_view publicKeyHex, std::array<std::uint8_t, kPublicKeySize>& publicKey,
              std::string* error) {
    if (publicKeyHex.empty()) {
        Fail(error, "no code-signing public key is configured (GameConfig m_codeSigningKey), so "
                    "no downloaded bundle can be verified");
        return false;
    }
    if (!ParseKey(publicKeyHex, publicKey)) {
        Fail(error, "the code-signing public key is not 64 hexadecimal digits");
        return false;
    }
    return true;
}

// Names are compared byte for byte, so "A" and "a" are two names. The signature entry is tested
// too, so at most one signature reaches the later steps.
bool CheckNames(std::span<const std::string_view> names, std::string* error) {
    std::set<std::string_view> seen;
    for (const std::string_view name : names) {
        if (!IsSafeName(name)) {
            Fail(error, "an entry name holds a line break or NUL");
            return false;
        }
        if (!seen.insert(name).second) {
            Fail(error, "the bundle holds two entries named \"" + std::string(name) + "\"");
            return false;
        }
    }
    return true;
}

// The last checks of every form: the signature entry, then the signature over the manifest.
bool CheckSignature(const std::array<std::uint8_t, kPublicKeySize>& publicKey,
                    const std::optional<io::Bytes>& signature, std::vector<HashedEntry> entries,
                    std::string* error) {
    // An absent entry differs from an empty one, which passes here and is refused below as holding
    // 0 bytes.
    if (!signature) {
        Fail(error, "the bundle carries no signature (no entry \"bundle.sig\")");
        return false;
    }
    if (signature->size() != kSignatureSize) {
        Fail(error, "the signature entry \"bundle.sig\" holds " +
                        std::to_string(signature->size()) + " bytes instead of 64");
        return false;
    }
    if (!VerifyEd25519(publicKey, *signature, ManifestOf(std::move(entries)))) {
        Fail(error, "the signature does not match the bundle's entries under the configured key");
        return false;
    }
    return true;
}

// Stops at the maximum instead of wrapping. With a = UINT64_MAX - 5 and b = 10, a plain sum would
// wrap to 4 and look small enough for the bound.
std::uint64_t SaturatingAdd(std::uint64_t a, std::uint64_t b) {
    return a > UINT64_MAX - b ? UINT64_MAX : a + b;
}

} // namespace

std::string Sha256Hex(std::span<const std::uint8_t> bytes) {
    std::string hex;
    AppendSha256Hex(hex, bytes);
    return hex;
}

std::string BuildManifest(std::span<const BundleEntryView> entries) {
    std::vector<HashedEntry> hashed;
    hashed.reserve(entries.size());
    for (const BundleEntryView& entry : entries) {
        if (entry.name != kBundleSignatureEntry) {
            hashed.push_back({entry.name, Sha256Hex(entry.bytes)});
        }
    }
    return ManifestOf(std::move(hashed));
}

bool Verify(std::span<const BundleEntryView> entries, std::string_view publicKeyHex,
            std::string* error) {
    std::array<std::uint8_t, kPublicKeySize> publicKey{};
    if (!CheckKey(publicKeyHex, publicKey, error)) {
        return false;
    }
    std::vector<std::string_view> names;
    for (const BundleEntryView& entry : entries) {
        names.push_back(entry.name);
    }
    if (!CheckNames(names, error)) {
        return false;
    }
    std::optional<io::Bytes> signature;
    std::vector<HashedEntry> hashed;
    for (const BundleEntryView& entry : entries) {
        if (entry.name == kBundleSignatureEntry) {
            signature.emplace(entry.bytes.begin(), entry.bytes.end());
        } else {
            hashed.push_back({entry.name, Sha256Hex(entry.bytes)});
        }
    }
    return CheckSignature(publicKey, signature, std::move(hashed), error);
}

// Holds each entry whole in memory while hashing it, unlike the archive form of Verify, which
// hashes piece by piece.
std::string BuildManifest(const io::ZipArchive& archive) {
    std::vector<HashedEntry> hashed;
    const std::vector<std::string>& names = archive.Entries();
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (names[i] != kBundleSignatureEntry) {
            hashed.push_back({names[i], Sha256Hex(archive.ReadBytes(i))});
        }
    }
    return ManifestOf(std::move(hashed));
}

bool Verify(const io::ZipArchive& archive, std::string_view publicKeyHex, std::string* error,
            std::optional<std::uint64_t> maxInflatedBytes) {
    // A bound given as 0 is kept as 0; the engine's limit applies only when none is given.
    const std::uint64_t bound = maxInflatedBytes.value_or(engine::AssetBundle::MaxInflatedBytes());
    std::array<std::uint8_t, kPublicKeySize> publicKey{};
    if (!CheckKey(publicKeyHex, publicKey, error)) {
        return false;
    }
    const std::vector<std::string>& names = archive.Entries();
    if (!CheckNames(std::vector<std::string_view>(names.begin(), names.end()), error)) {
        return false;
    }
    // What the archive records, before anything inflates; a lying archive is stopped below.
    std::uint64_t recorded = 0;
    for (std::size_t i = 0; i < names.size(); ++i) {
        recorded = SaturatingAdd(recorded, archive.EntrySize(i));
    }
    if (recorded > bound) {
        Fail(error, "the bundle's entries inflate to " + std::to_string(recorded) +
                        " bytes, more than the " + std::to_string(bound) + " allowed");
        return false;
    }
    std::optional<io::Bytes> signature;
    std::vector<HashedEntry> hashed;
    try {
        // One budget for all entries, the signature included: with a bound of 100, an entry of 60
        // bytes leaves 40 for the next. The subtractions rely on no read giving more than `left`.
        std::uint64_t left = bound;
        for (std::size_t i = 0; i < names.size(); ++i) {
            if (names[i] == kBundleSignatureEntry) {
                signature = archive.ReadBytes(i, left);
                left -= signature->size();
                continue;
            }
            Sha256 hash;
            std::uint64_t read = 0;
            archive.ReadChunks(i, left, [&](std::span<const std::uint8_t> piece) {
                hash.Add(piece);
                read += piece.size();
            });
            left -= read;
            // The entry goes in with an empty hash, which the next line fills in place once every
            // piece has been added.
            hashed.push_back({names[i], {}});
            hash.AppendHex(hashed.back().sha256Hex);
        }
    } catch (const engine::IOException& damaged) {
        // Data that cannot be read whole within the bound cannot be vouched for.
        Fail(error, damaged.what());
        return false;
    }
    return CheckSignature(publicKey, signature, std::move(hashed), error);
}

bool Verify(const engine::AssetBundle& bundle, std::string_view publicKeyHex, std::string* error,
            std::optional<std::uint64_t> maxInflatedBytes) {
    return Verify(*bundle.Archive(), publicKeyHex, error, maxInflatedBytes);
}

// Held by both the worker and the PendingVerification, so either may finish first. The plain
// fields need no lock because `done` publishes them.
struct PendingVerification::State {
    std::atomic<bool> done{false};
    bool verified = false; // written before done is set
    std::string reason;    // likewise
};

PendingVerification PendingVerification::Start(const engine::AssetBundle& bundle,
                                               std::string publicKeyHex) {
    auto state = std::make_shared<State>();
    // The task shares the archive itself and never touches `bundle`, which may therefore be gone
    // before the worker runs.
    std::shared_ptr<const io::ZipArchive> archive = bundle.Archive();
    const std::uint64_t bound = engine::AssetBundle::MaxInflatedBytes();
    try {
        io::IoPool::Shared().Submit([state, archive, key = std::move(publicKeyHex), bound] {
            try {
                // An exception that Verify lets through, such as std::bad_alloc, becomes a failed
                // result here, so that `done` is still set and a caller polling IsDone does not
                // wait forever.
                state->verified = Verify(*archive, key, &state->reason, bound);
            } catch (const std::exception& error) {
                state->verified = false;
                state->reason = error.what();
            }
            state->done.store(true, std::memory_order_release);
        });
    } catch (const std::exception& error) {
        // When the pool does not take the task, the result is at once done and unverified, with
        // the pool's message as the reason.
        state->reason = error.what();
        state->done.store(true, std::memory_order_release);
    }
    return PendingVerification(std::move(state));
}

bool PendingVerification::IsDone() const noexcept {
    // Pairs with the release store: whoever sees true also sees the finished `verified` and
    // `reason`.
    return m_state->done.load(std::memory_order_acquire);
}

// False while the check still runs as well as after a failure; IsDone tells the two apart.
bool PendingVerification::Verified() const noexcept {
    return IsDone() && m_state->verified;
}

// Read it only after IsDone has returned true, since until then the worker may be writing the
// string. It is empty after a successful check.
const std::string& PendingVerification::Reason() const noexcept {
    return m_state->reason;
}

} // namespace Common
