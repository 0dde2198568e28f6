// Encoder of game-server messages: appends little-endian values at a write cursor into a fixed
// capacity. A value that does not fit is refused and raises a sticky overflow flag instead of
// growing or failing, so an encoder runs to its end and checks IsOverFlow() once. Used by the
// message frame, the Lua body codecs and the game logic's network layer.
#pragma once

#include "src/luaframe/LittleEndian.h"
#include "src/luaframe/MemoryBuffer.h"

#include <cstdint>
#include <cstring>
#include <span>
#include <string_view>

namespace UnityGMClient::Network::Utility {

class NetWriteBuffer : public MemoryBuffer {
public:
    // Longest string PutString accepts, in UTF-8 bytes (its count is 16 bits wide).
    static constexpr std::size_t kMaxStringBytes = 0xFFFF;

    explicit NetWriteBuffer(std::int32_t nlen) : MemoryBuffer(nlen) {}

    const std::shared_ptr<ByteArray>& getWriteBuffer() const noexcept { return m_OrgBuffer; }
    std::int32_t getPostion() const noexcept { return m_nCurPos; }
    // Unchecked: a cursor outside the storage makes later writes fail as described below.
    void setPostion(std::int32_t value) noexcept { m_nCurPos = value; }
    // Unchecked; wraps like 32-bit arithmetic.
    void AddCurPos(std::int32_t nValue) noexcept {
        m_nCurPos = static_cast<std::int32_t>(static_cast<std::uint32_t>(m_nCurPos) +
                                              static_cast<std::uint32_t>(nValue));
    }

    // Appends nLen bytes of nValue from index nPos: the only write that checks the room and the
    // flag. Refused (flag set, nothing written) when the room left is less than nLen or the flag
    // is already set. A negative nPos, nLen or cursor is traced ("NetWriteBuffer PutBytes
    // exception = {0}") and changes nothing; a source shorter than nPos + nLen throws
    // engine::ArgumentException.
    void PutBytes(std::span<const std::uint8_t> nValue, std::int32_t nPos, std::int32_t nLen);
    void PutBytes(std::span<const std::uint8_t> nValue);

    void PutShort(std::int16_t nValue) { PutValue(nValue); }
    void PutUShort(std::uint16_t nValue) { PutValue(nValue); }
    void PutInt(std::int32_t nValue) { PutValue(nValue); }
    void PutUInt(std::uint32_t nValue) { PutValue(nValue); }
    void PutInt64(std::int64_t nValue) { PutValue(nValue); }
    void PutUInt64(std::uint64_t nValue) { PutValue(nValue); }
    void PutFloat(float nValue) { PutValue(nValue); }

    // Stores one byte at the cursor and advances it, ignoring the room and the flag. A cursor
    // outside the storage throws engine::IndexOutOfRangeException and writes nothing.
    void PutByte(std::uint8_t bValue) {
        const std::int32_t pos = m_nCurPos;
        // A negative cursor turns into a value past any capacity: one comparison for both ends.
        if (static_cast<std::uint32_t>(pos) >= static_cast<std::uint32_t>(getMaxBufferLen()))
            [[unlikely]] {
            m_nCurPos = Published(pos);
            ThrowIndexOutOfRange();
        }
        Data()[static_cast<std::uint32_t>(pos)] = static_cast<char8_t>(bValue);
        m_nCurPos = pos + 1;
    }
    void PutBool(bool bValue) { PutByte(bValue ? 1 : 0); }

    // Appends a 16-bit byte count and the text's UTF-8 bytes (the text is taken as UTF-8 as it
    // stands); the empty text is the count 0 alone. The count and the bytes are two appends, so
    // the count may be accepted and the bytes refused. A text longer than kMaxStringBytes is
    // refused whole through the flag. An absent text throws engine::ArgumentNullException.
    void PutString(std::string_view strValue) {
        if (strValue.size() > kMaxStringBytes) [[unlikely]] {
            // The count cannot say this length; a cut count would desynchronise the reader.
            SetOverflow();
            return;
        }
        const auto count = static_cast<std::uint16_t>(strValue.size());
        PutUShort(count);
        if (count > 0) {
            Append(reinterpret_cast<const std::uint8_t*>(strValue.data()), count);
        }
    }
    void PutString(const char* strValue);

    // Clears the flag, zeroes the storage, cursor 0.
    void Clear() override;
    bool IsOverFlow() const noexcept { return m_bIsOverflow; }

private:
    // The room and flag test of PutBytes; false (and the flag set) when n bytes are refused.
    bool Admit(std::int64_t n) noexcept {
        if (m_bIsOverflow || static_cast<std::int64_t>(getMaxBufferLen()) - m_nCurPos < n) {
            SetOverflow();
            return false;
        }
        return true;
    }
    void SetOverflow() noexcept {
        m_bIsOverflow = true;
        m_nWriteLimit = 0;
    }

    // One comparison for the common case of an append of n >= 1 bytes: flag clear, cursor not
    // negative (a negative one turns into a huge unsigned value) and room enough. Everything
    // else goes to Refuse, which applies the full rules.
    bool Fits(std::uint32_t n) const noexcept {
        return static_cast<std::uint64_t>(static_cast<std::uint32_t>(m_nCurPos)) + n <=
               static_cast<std::uint32_t>(m_nWriteLimit);
    }
    // An append of n bytes that failed Fits: refused through the flag, or traced when only the
    // cursor is negative. Returns the write limit afterwards (the cursor never changes).
    std::int32_t Refuse(std::int32_t n);
    // Refuse from the inline paths. Storing back what Refuse leaves (it moves neither the cursor
    // nor the storage) tells the compiler the state after the call, so it keeps that state in
    // registers across a caller's run of puts instead of reloading it after every value.
    void RefuseInline(std::int32_t n) {
        const std::int32_t cursor = m_nCurPos;
        char8_t* const data = m_data;
        m_nCurPos = Published(cursor);
        const std::int32_t limit = Refuse(n);
        m_nCurPos = cursor;
        m_data = data;
        m_nWriteLimit = limit;
    }

    // PutBytes of a source known to hold `count` (>= 1) bytes.
    void Append(const std::uint8_t* source, std::int32_t count) {
        const std::int32_t pos = m_nCurPos;
        std::int32_t next = pos;
        if (!Fits(static_cast<std::uint32_t>(count))) [[unlikely]] {
            RefuseInline(count);
        } else {
            luaframe::CopyToWire(Data() + static_cast<std::uint32_t>(pos), source,
                                 static_cast<std::size_t>(count));
            next = pos + count; // fits, so it stays within the capacity
        }
        m_nCurPos = next;
    }

    template <typename T> void PutValue(T value) {
        constexpr std::int32_t n = sizeof(T);
        const std::int32_t pos = m_nCurPos;
        std::int32_t next = pos;
        if (!Fits(n)) [[unlikely]] {
            RefuseInline(n);
        } else {
            luaframe::StoreLittleEndian(Data() + static_cast<std::uint32_t>(pos), value);
            next = pos + n; // fits, so it stays within the capacity
        }
        m_nCurPos = next;
    }

    [[noreturn]] static void ThrowIndexOutOfRange();

    bool m_bIsOverflow = false; // set by the first refused write, cleared only by Clear
    // The capacity while the flag is clear, 0 once it is set (kept for Fits).
    BufferOffset m_nWriteLimit = getMaxBufferLen();
};

} // namespace UnityGMClient::Network::Utility
