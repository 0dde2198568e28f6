// Fixed-capacity byte storage shared by the wire codec's reader and writer (NetReadBuffer,
// NetWriteBuffer). The storage never grows or moves; a buffer made around an existing array works
// on that array itself, so its owner can fill or read it directly.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace UnityGMClient::Network::Utility {

using ByteArray = std::vector<std::uint8_t>;

class MemoryBuffer {
public:
    // Wraps `buffer` without copying; capacity = its length. An absent array throws
    // engine::ArgumentNullException.
    explicit MemoryBuffer(std::shared_ptr<ByteArray> buffer);
    // Allocates `len` zero bytes. A negative length throws engine::ArgumentOutOfRangeException.
    explicit MemoryBuffer(std::int32_t len);
    virtual ~MemoryBuffer() = default;

    MemoryBuffer(const MemoryBuffer&) = delete;
    MemoryBuffer& operator=(const MemoryBuffer&) = delete;

    // Zeroes every byte of the storage and sets the cursor to 0.
    virtual void Clear();

    // Room left: capacity minus the cursor (the data end, in a reader).
    std::int32_t getCapability() const noexcept;
    std::int32_t getMaxBufferLen() const noexcept { return m_nMaxBufferLen; }

    // The storage. Its length must stay as it was at creation; the buffers bound every access by
    // its actual length all the same.
    const std::shared_ptr<ByteArray> m_OrgBuffer;

protected:
    const std::shared_ptr<ByteArray>& getOrgBuffer() const noexcept { return m_OrgBuffer; }

    std::uint8_t* Data() const noexcept { return m_OrgBuffer->data(); }
    std::size_t Size() const noexcept { return m_OrgBuffer->size(); }

    // Writer: the write cursor (bytes written). Reader: the data end (valid bytes from the start).
    std::int32_t m_nCurPos = 0;

private:
    std::int32_t m_nMaxBufferLen; // capacity in bytes, fixed at creation
};

// Differences of cursors in 64 bits, brought back into 32 bits without wrapping.
std::int32_t SaturatedDifference(std::int32_t a, std::int32_t b) noexcept;

} // namespace UnityGMClient::Network::Utility
