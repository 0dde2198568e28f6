// Publisher signatures of downloaded bundles: a bundle carries, in its entry "bundle.sig", the raw
// 64-byte Ed25519 signature over a manifest of every other entry. The launcher verifies the code
// bundle with it before the assembly image loads; the content builder signs with BuildManifest.
//
// Manifest: UTF-8 text, one line per entry other than "bundle.sig", sorted by entry name
// bytewise, each line the entry's SHA-256 as 64 lowercase hex digits, two spaces, the entry name
// and "\n". The public key is the publisher's 32-byte raw Ed25519 key, written as 64 hex digits.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace engine {
class AssetBundle;
}
namespace io {
class ZipArchive;
}

namespace Common {

// The entry that holds the signature; it is not part of the manifest.
inline constexpr std::string_view kBundleSignatureEntry = "bundle.sig";

// One archive entry as it is stored: its name and its bytes (views; the caller keeps them alive).
struct BundleEntryView {
    std::string_view name;
    std::span<const std::uint8_t> bytes;
};

// The SHA-256 of `bytes` as 64 lowercase hex digits.
std::string Sha256Hex(std::span<const std::uint8_t> bytes);

// The manifest over `entries`, the signature entry left out, whatever order they come in.
std::string BuildManifest(std::span<const BundleEntryView> entries);

// Whether `entries` hold a valid publisher signature: exactly one "bundle.sig" of 64 bytes that
// verifies, under `publicKeyHex`, the manifest of all other entries. Entry names must be unique
// and free of line breaks and NUL (so that no two bundles share a manifest). On failure `error`,
// when given, says why in one sentence; an empty key fails every bundle.
bool Verify(std::span<const BundleEntryView> entries, std::string_view publicKeyHex,
            std::string* error = nullptr);

// The manifest over a bundle's archive: every file entry the archive exposes, which are exactly
// the entries an asset bundle opened from it can load. Throws engine::IOException for damaged
// data (the content builder signs its own archives with it).
std::string BuildManifest(const io::ZipArchive& archive);

// Verification of a bundle's archive, with the same answer as above; the one way it fails is
// false with the reason in `error`, damaged data and passed bounds included (it throws only
// when memory runs out). Each entry is streamed through SHA-256, never held whole. A bundle whose
// entries record more than `maxInflatedBytes` in total is refused before anything inflates, and
// inflating stops once that many bytes came out, whatever the archive claims (the default bound
// is engine::AssetBundle::MaxInflatedBytes()). Safe on any thread.
bool Verify(const io::ZipArchive& archive, std::string_view publicKeyHex,
            std::string* error = nullptr, std::optional<std::uint64_t> maxInflatedBytes = {});
// The same over an open bundle's archive.
bool Verify(const engine::AssetBundle& bundle, std::string_view publicKeyHex,
            std::string* error = nullptr, std::optional<std::uint64_t> maxInflatedBytes = {});

// A verification of a bundle run on an I/O thread, so that the frames go on while a large bundle
// is hashed. The job keeps the bundle's archive alive, also when the bundle is unloaded meanwhile.
// The launcher starts one for a downloaded code bundle and waits for it in its task; the bound
// is read when it starts. Main thread.
class PendingVerification {
public:
    static PendingVerification Start(const engine::AssetBundle& bundle, std::string publicKeyHex);

    bool IsDone() const noexcept;
    // After IsDone: the answer and, for false, the reason.
    bool Verified() const noexcept;
    const std::string& Reason() const noexcept;

    struct State;

private:
    explicit PendingVerification(std::shared_ptr<State> state) : m_state(std::move(state)) {}
    std::shared_ptr<State> m_state;
};

} // namespace Common
