// Fixed-capacity byte storage shared by the wire codec's reader and writer (NetReadBuffer,
// NetWriteBuffer). The storage never grows or moves; a buffer made around an existing array works
// on that array itself, so its owner can fill or read it directly.
#pragma once

#include "src/luaframe/BufferOffset.h"
#include "src/luaframe/ByteArray.h"

#include <cstdint>
#include <memory>

namespace UnityGMClient::Network::Utility {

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

    // The storage (shared with whoever made it or asks for it).
    const std::shared_ptr<ByteArray> m_OrgBuffer;

protected:
    const std::shared_ptr<ByteArray>& getOrgBuffer() const noexcept { return m_OrgBuffer; }

    char8_t* Data() const noexcept { return m_data; }
    const std::uint8_t* Bytes(std::size_t at) const noexcept {
        return reinterpret_cast<const std::uint8_t*>(m_data + at);
    }
    std::size_t Size() const noexcept { return static_cast<std::size_t>(m_nMaxBufferLen); }

    // The same value, but one the optimiser cannot prove equal to what memory already holds. A
    // rare path that leaves the inline code (an out-of-line call, a throw) stores the cursor
    // through this before it goes: that store cannot be dropped as redundant, so the store every
    // value makes on the common path is dead and the compiler may keep the cursor in a register
    // across a caller's run of values, writing it back once.
    static std::int32_t Published(std::int32_t value) noexcept {
        asm("" : "+r"(value));
        return value;
    }

    // Writer: the write cursor (bytes written). Reader: the data end (valid bytes from the start).
    BufferOffset m_nCurPos = 0;

    // The storage's bytes in the codec's typed view, kept at hand for the per-value paths; valid
    // as long as m_OrgBuffer, never pointed elsewhere (not const only so that the inline paths
    // can store it back after an out-of-line call, see NetWriteBuffer::RefuseInline).
    char8_t* m_data;

private:
    BufferOffset m_nMaxBufferLen; // capacity in bytes, fixed at creation: the storage's length
};

// Differences of cursors in 64 bits, brought back into 32 bits without wrapping.
std::int32_t SaturatedDifference(std::int32_t a, std::int32_t b) noexcept;

} // namespace UnityGMClient::Network::Utility
