#include "platform/net/DownloadHandler.h"

#include <algorithm>

namespace net {

// Reserve no more than this up front: a lying Content-Length must not make us allocate gigabytes
// before a single byte has arrived.
constexpr std::int64_t kMaxReserve = 64 * 1024 * 1024;

void BufferDownloadHandler::Begin(std::int64_t expectedLength) {
    m_data.clear();
    if (expectedLength > 0)
        m_data.reserve(static_cast<std::size_t>(std::min(expectedLength, kMaxReserve)));
}

bool BufferDownloadHandler::ReceiveWhole(io::Bytes data) {
    m_data = std::move(data);
    return true;
}

bool BufferDownloadHandler::Receive(std::span<const std::uint8_t> data) {
    m_data.insert(m_data.end(), data.begin(), data.end());
    return true;
}

} // namespace net
