/*
 * Sets up and clears the fixed byte array that the wire reader and writer work in. Both
 * constructors pass their argument through a helper that throws on bad input, so a finished buffer
 * has storage whose length fits 32 signed bits.
 */
#include "src/luaframe/MemoryBuffer.h"

#include "platform/base/Errors.h"

#include <algorithm>
#include <limits>

namespace UnityGMClient::Network::Utility {
namespace {

std::shared_ptr<ByteArray> Checked(std::shared_ptr<ByteArray> buffer) {
    if (!buffer) {
        throw engine::ArgumentNullException("buffer");
    }
    // Capacity and cursors are 32-bit, so a longer array could not be addressed.
    if (buffer->size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) {
        throw engine::ArgumentOutOfRangeException("buffer", "Array dimensions exceeded supported "
                                                            "range.");
    }
    return buffer;
}

std::shared_ptr<ByteArray> Allocate(std::int32_t len) {
    // Tested before the cast, which would turn -1 into a huge size.
    if (len < 0) {
        throw engine::ArgumentOutOfRangeException("len", "Non-negative number required.");
    }
    return std::make_shared<ByteArray>(static_cast<std::size_t>(len));
}

} // namespace

// The data pointer and capacity are read from m_OrgBuffer, which works because it is declared
// before them.
MemoryBuffer::MemoryBuffer(std::shared_ptr<ByteArray> buffer)
    : m_OrgBuffer(Checked(std::move(buffer))), m_data(m_OrgBuffer->WireBytes()),
      m_nMaxBufferLen(static_cast<std::int32_t>(m_OrgBuffer->size())) {}

MemoryBuffer::MemoryBuffer(std::int32_t len)
    : m_OrgBuffer(Allocate(len)), m_data(m_OrgBuffer->WireBytes()), m_nMaxBufferLen(len) {}

void MemoryBuffer::Clear() {
    std::fill(m_OrgBuffer->begin(), m_OrgBuffer->end(), std::uint8_t{0});
    m_nCurPos = 0;
}

std::int32_t MemoryBuffer::getCapability() const noexcept {
    // Negative when the cursor lies past the capacity, which a reader's setMaxDataPostion allows.
    return SaturatedDifference(m_nMaxBufferLen, m_nCurPos);
}

std::int32_t SaturatedDifference(std::int32_t a, std::int32_t b) noexcept {
    // For -2 and 2147483647 the true difference is below the 32-bit range, so the result is
    // -2147483648 instead of a wrapped positive number.
    const std::int64_t d = static_cast<std::int64_t>(a) - b;
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(
        d, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

} // namespace UnityGMClient::Network::Utility
