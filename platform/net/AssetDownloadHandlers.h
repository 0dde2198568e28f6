// Download handlers that turn a response into an engine asset once it has fully arrived: an
// asset bundle (optionally through the versioned bundle cache) or a texture decoded from PNG or
// JPEG. A bundle is stored in the cache and opened as an archive on the I/O pool; only making
// the engine object is left to the main thread. Made by the request functions of AssetRequests.h;
// the launcher, the bundle requests of the loader and image downloads read the content when the
// request is done.
#pragma once

#include "platform/engine/AssetBundle.h"
#include "platform/engine/assets/Texture2D.h"
#include "platform/io/ZipArchive.h"
#include "platform/net/BundleCache.h"
#include "platform/net/DownloadHandler.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace net {

class BundleDownloadHandler final : public DownloadHandler {
public:
    // A plain bundle download; `label` names the bundle in errors (its URL).
    explicit BundleDownloadHandler(std::string label);
    // Through the cache: answered from it when it holds url at version; a download that opens
    // as a bundle is stored there as that version, replacing earlier ones.
    BundleDownloadHandler(std::string url, std::uint32_t version, BundleCache cache);

    void Begin(std::int64_t expectedLength) override;
    bool Receive(std::span<const std::uint8_t> data) override;
    bool ReceiveWhole(io::Bytes data) override;
    std::optional<std::string> CachedAnswer() override;
    bool PreparesOffMainThread() const override { return true; }
    bool Prepare() override;
    bool Process() override;
    std::string Error() const override { return m_error; }

    // The opened bundle after a successful request; missing otherwise.
    engine::ObjectPtr<engine::AssetBundle> Bundle() const noexcept { return m_bundle; }
    // Whether the answer came from the cache.
    bool FromCache() const noexcept { return m_fromCache; }

private:
    std::string m_label;
    std::optional<BundleCache> m_cache;
    std::uint32_t m_version = 0;
    BufferDownloadHandler m_buffer;
    bool m_fromCache = false;
    std::string m_error = "Failed to write data";
    std::unique_ptr<io::ZipArchive> m_archive; // opened by Prepare, adopted by Process
    engine::ObjectPtr<engine::AssetBundle> m_bundle;
};

class TextureDownloadHandler final : public DownloadHandler {
public:
    void Begin(std::int64_t expectedLength) override { m_buffer.Begin(expectedLength); }
    bool Receive(std::span<const std::uint8_t> data) override { return m_buffer.Receive(data); }
    bool ReceiveWhole(io::Bytes data) override { return m_buffer.ReceiveWhole(std::move(data)); }
    bool Process() override;
    // The raw bytes stay readable (Data()), also when they are no image.
    const io::Bytes* Buffer() const override { return m_buffer.Buffer(); }
    std::string Error() const override { return m_error; }

    // The decoded texture after a successful request; missing otherwise.
    engine::ObjectPtr<engine::Texture2D> Texture() const noexcept { return m_texture; }

private:
    BufferDownloadHandler m_buffer;
    std::string m_error = "Failed to write data";
    engine::ObjectPtr<engine::Texture2D> m_texture;
};

} // namespace net
