// Decoder of game-server messages: reads little-endian values at a read cursor over bytes that
// its user has placed in the storage, up to a data end. Reads outside the storage are traced
// through the trace queue's error level and answer 0, false or the empty text; only
// GetFixLenBytes respects the data end, so callers check remaining() first. Used by the message
// frame, the Lua body codecs and the game logic's network layer.
#pragma once

#include "src/luaframe/LittleEndian.h"
#include "src/luaframe/MemoryBuffer.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace UnityGMClient::Network::Utility {

class NetReadBuffer : public MemoryBuffer {
public:
    // Data end and read cursor start at 0 in both forms.
    explicit NetReadBuffer(std::int32_t len) : MemoryBuffer(len) {}
    explicit NetReadBuffer(std::shared_ptr<ByteArray> buffer) : MemoryBuffer(std::move(buffer)) {}

    // The storage, where the user places the bytes to be read.
    const std::shared_ptr<ByteArray>& getRealBuffer() const noexcept { return m_OrgBuffer; }

    std::int32_t getMaxDataPostion() const noexcept { return m_nCurPos; }
    // Unchecked: the readers bound themselves by the storage, not by the data end.
    void setMaxDataPostion(std::int32_t value) noexcept { m_nCurPos = value; }

    // Sets the read cursor to `value` clamped to 0 .. data end (0 when the data end is negative).
    void setPostion(std::int32_t value) noexcept {
        if (value > m_nCurPos) {
            value = m_nCurPos;
        }
        m_nCurReadPos = value < 0 ? 0 : value;
    }
    std::int32_t getPostion() const noexcept { return m_nCurReadPos; }
    bool hasRemaining() const noexcept { return m_nCurPos > m_nCurReadPos; }
    std::int32_t remaining() const noexcept {
        return SaturatedDifference(m_nCurPos, m_nCurReadPos);
    }

    // Zeroes the storage; data end and read cursor 0.
    void Clear() override;
    // Moves the unread bytes to the front: data end = their number, read cursor 0; the bytes after
    // them keep their old values. Clears everything once all is read; nothing without data.
    void Settle();

    // One value at the read cursor, which advances by its width. Outside the storage: traced,
    // 0 (false) returned, cursor unchanged. GetBool takes any non-zero byte as true.
    std::uint8_t GetByte() { return GetValue<std::uint8_t>(Read::Byte); }
    bool GetBool() { return GetByte() != 0; }
    std::int16_t GetShort() { return GetValue<std::int16_t>(Read::Short); }
    std::uint16_t GetUShort() { return GetValue<std::uint16_t>(Read::UShort); }
    std::int32_t GetInt() { return GetValue<std::int32_t>(Read::Int); }
    std::uint32_t GetUInt() { return GetValue<std::uint32_t>(Read::UInt); }
    std::int64_t GetInt64() { return GetValue<std::int64_t>(Read::Int64); }
    std::uint64_t GetUInt64() { return GetValue<std::uint64_t>(Read::UInt64); }
    float GetFloat() { return GetValue<float>(Read::Float); }

    // A 16-bit count, then that many bytes of UTF-8 (ill-formed sequences become U+FFFD). Bytes
    // outside the storage: traced, empty text, the count stays consumed. GetUTF8String answers a
    // count of 0 at once, without looking at the bytes.
    std::string GetPerfixString() {
        const std::uint16_t count = GetUShort();
        return GetText(count, Read::PerfixString);
    }
    std::string GetUTF8String() {
        const std::uint16_t count = GetUShort();
        if (count == 0) {
            return {};
        }
        return GetText(count, Read::UTF8String);
    }
    // nLen bytes of UTF-16LE as UTF-8, trailing zero code units included. Bytes outside the
    // storage or a negative nLen: traced, empty text, cursor unchanged.
    std::string FixLenString(std::int32_t nLen);
    // A 16-bit count, then that many bytes, all before the data end; otherwise nothing (with the
    // count consumed when it was read).
    std::optional<std::vector<std::uint8_t>> GetFixLenBytes();

private:
    // Which reader failed, for its trace text.
    enum class Read {
        Byte,
        Short,
        UShort,
        Int,
        UInt,
        Int64,
        UInt64,
        Float,
        PerfixString,
        UTF8String,
        FixLenString
    };

    // Whether `n` bytes from `pos` lie inside the storage. A negative cursor turns into a value
    // past any capacity, so one comparison covers both ends; the zero extensions cost nothing.
    bool Inside(std::int32_t pos, std::size_t n) const noexcept {
        return static_cast<std::uint32_t>(pos) + static_cast<std::uint64_t>(n) <=
               static_cast<std::uint32_t>(getMaxBufferLen());
    }

    template <typename T> T GetValue(Read which) {
        const std::int32_t pos = m_nCurReadPos;
        if (!Inside(pos, sizeof(T))) [[unlikely]] {
            // The cursor is stored on this path itself (see Published) and again after the call,
            // so that the compiler knows it here too and keeps it in a register across a
            // caller's run of reads.
            char8_t* const data = m_data;
            m_nCurReadPos = Published(pos);
            TraceOutOfBounds(which);
            m_nCurReadPos = pos;
            m_data = data;
            return T{};
        }
        const T value = luaframe::LoadLittleEndian<T>(Data() + static_cast<std::uint32_t>(pos));
        m_nCurReadPos = pos + static_cast<std::int32_t>(sizeof(T));
        return value;
    }

    // The text of `count` bytes at the read cursor. Message strings are mostly short and ASCII:
    // such a text is taken as it stands, inline, so that a run of reads keeps the cursor in a
    // register; anything else (long texts, other bytes to decode, bytes outside the storage)
    // goes to ReadUtf8.
    std::string GetText(std::uint16_t count, Read which) {
        const std::int32_t pos = m_nCurReadPos;
        if (Inside(pos, count)) [[likely]] {
            const char8_t* const bytes = Data() + static_cast<std::uint32_t>(pos);
            if (count <= luaframe::kShortAsciiBytes && luaframe::IsShortAscii(bytes, count))
                [[likely]] {
                m_nCurReadPos = pos + count;
                return std::string(reinterpret_cast<const char*>(bytes), count);
            }
        }
        return ReadUtf8(count, which);
    }

    std::string ReadUtf8(std::uint16_t count, Read which);
    static void TraceOutOfBounds(Read which);

    BufferOffset m_nCurReadPos = 0; // the read cursor
};

} // namespace UnityGMClient::Network::Utility
