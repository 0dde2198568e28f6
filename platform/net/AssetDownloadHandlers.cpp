#include "platform/net/AssetDownloadHandlers.h"

#include "platform/engine/Log.h"

namespace net {

BundleDownloadHandler::BundleDownloadHandler(std::string label) : m_label(std::move(label)) {}

BundleDownloadHandler::BundleDownloadHandler(std::string url, std::uint32_t version,
                                             BundleCache cache)
    : m_label(std::move(url)), m_cache(std::move(cache)), m_version(version) {}

void BundleDownloadHandler::Begin(std::int64_t expectedLength) {
    m_buffer.Begin(expectedLength);
}

bool BundleDownloadHandler::Receive(std::span<const std::uint8_t> data) {
    return m_buffer.Receive(data);
}

bool BundleDownloadHandler::ReceiveWhole(io::Bytes data) {
    return m_buffer.ReceiveWhole(std::move(data));
}

std::optional<std::string> BundleDownloadHandler::CachedAnswer() {
    if (!m_cache)
        return std::nullopt;
    auto path = m_cache->Find(m_label, m_version);
    m_fromCache = path.has_value();
    return path;
}

bool BundleDownloadHandler::Prepare() {
    io::Bytes bytes = m_buffer.Take();
    try {
        // A fresh download is kept before it is opened, which takes the bytes over; if it turns
        // out to be no bundle, it is dropped again.
        bool stored = false;
        if (m_cache && !m_fromCache) {
            try {
                m_cache->Store(m_label, m_version, bytes);
                stored = true;
            } catch (const engine::IOException& e) {
                engine::Log::Warning("The downloaded bundle '" + m_label +
                                     "' is not kept in the bundle cache: " + e.what());
            }
        }
        try {
            m_archive = io::ZipArchive::OpenMemory(std::move(bytes), m_label, "asset bundle");
            return true;
        } catch (const engine::IOException& e) {
            m_error = e.what();
        }
        // A damaged cache entry must not answer the next request too.
        if (m_cache && (stored || m_fromCache))
            m_cache->Drop(m_label);
    } catch (const std::exception& e) {
        m_error = "Cannot open the asset bundle '" + m_label + "': " + e.what();
    }
    return false;
}

bool BundleDownloadHandler::Process() {
    try {
        m_bundle = engine::Object::CreateAsset<engine::AssetBundle>(std::move(m_archive), m_label);
        return true;
    } catch (const std::exception& e) {
        m_error = "Cannot open the asset bundle '" + m_label + "': " + e.what();
    }
    return false;
}

bool TextureDownloadHandler::Process() {
    try {
        auto texture = engine::Object::CreateAsset<engine::Texture2D>();
        if (texture->LoadImage(*m_buffer.Buffer())) {
            m_texture = texture;
            return true;
        }
        m_error = "Cannot decode the image: " + engine::Texture2D::LastError();
        engine::Object::DestroyImmediate(texture);
    } catch (const std::exception& e) {
        m_error = std::string("Cannot make a texture: ") + e.what();
    }
    return false;
}

} // namespace net
