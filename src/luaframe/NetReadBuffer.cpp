/*
 * Holds the reader's slower paths: compaction, text decoding, byte blocks and failure traces. The
 * inline getters in the header come here when a value lies outside the storage or a text is not
 * short ASCII. Two limits apply: text reads are bounded by the storage, while GetFixLenBytes also
 * respects the data end.
 */
#include "src/luaframe/NetReadBuffer.h"

#include "platform/base/Errors.h"
#include "src/foundation/CTrace.h"
#include "src/luaframe/WireText.h"

#include <algorithm>
#include <cstring>

namespace UnityGMClient::Network::Utility {
namespace {

// Indexed by the numeric value of Read, so the texts must stay in the order of that enum.
const char* TraceText(int which) {
    static constexpr const char* kTexts[] = {
        "NetReadBuffer GetByte exception = {0}",
        "NetReadBuffer GetShort exception = {0}",
        "NetReadBuffer GetUShort exception = {0}",
        "NetReadBuffer GetInt exception = {0}",
        "NetReadBuffer GetUInt exception = {0}",
        "NetReadBuffer GetInt64 exception = {0}",
        "NetReadBuffer GetUInt64 exception = {0}",
        "NetReadBuffer GetFloat exception = {0}",
        "NetReadBuffer GetPerfixString exception = {0}",
        "NetReadBuffer GetUTF8String exception = {0}",
        "NetReadBuffer FixLenString exception = {0}",
    };
    return kTexts[which];
}

void Trace(int which, const std::string& description) {
    CSingleton<CTrace>::Singleton().error(TraceText(which), description);
}

constexpr const char* kCopyOutOfBounds =
    "Offset and length were out of bounds for the array or count is greater than the number of "
    "elements from index to the end of the source collection.";

} // namespace

void NetReadBuffer::TraceOutOfBounds(Read which) {
    // The exception is made only for its message and is not thrown; the readers answer with a
    // default value instead.
    Trace(static_cast<int>(which), engine::IndexOutOfRangeException().what());
}

void NetReadBuffer::Clear() {
    MemoryBuffer::Clear();
    m_nCurReadPos = 0;
}

// For a data end of 10 and a read cursor of 2, the 8 unread bytes move to the front, the data end
// becomes 8 and the cursor 0. Source and target overlap here, so memmove is needed.
void NetReadBuffer::Settle() {
    if (m_nCurPos <= 0) {
        return;
    }
    if (m_nCurReadPos >= m_nCurPos) {
        Clear();
        return;
    }
    if (static_cast<std::size_t>(m_nCurPos) > Size()) {
        // A data end set past the storage: the unread bytes do not exist to be moved.
        throw engine::ArgumentException(kCopyOutOfBounds);
    }
    const std::int32_t unread = m_nCurPos - m_nCurReadPos;
    std::memmove(Data(), Data() + m_nCurReadPos, static_cast<std::size_t>(unread));
    m_nCurPos = unread;
    m_nCurReadPos = 0;
}

std::string NetReadBuffer::ReadUtf8(std::uint16_t count, Read which) {
    // The cursor is checked first, so the subtraction cannot wrap when `count` is compared with
    // the room left.
    if (m_nCurReadPos < 0 || static_cast<std::size_t>(m_nCurReadPos) > Size() ||
        count > Size() - static_cast<std::size_t>(m_nCurReadPos)) {
        TraceOutOfBounds(which);
        return {};
    }
    std::string text = luaframe::DecodeUtf8(Bytes(static_cast<std::size_t>(m_nCurReadPos)), count);
    // Advances by the bytes consumed, not by the length of the decoded text, which differs when
    // sequences were replaced.
    m_nCurReadPos += count;
    return text;
}

std::string NetReadBuffer::FixLenString(std::int32_t nLen) {
    // Caught before the casts below, where a negative length would become a huge one.
    if (nLen < 0) {
        Trace(static_cast<int>(Read::FixLenString),
              engine::ArgumentOutOfRangeException("nLen", "Non-negative number required.").what());
        return {};
    }
    if (m_nCurReadPos < 0 || static_cast<std::size_t>(m_nCurReadPos) > Size() ||
        static_cast<std::size_t>(nLen) > Size() - static_cast<std::size_t>(m_nCurReadPos)) {
        TraceOutOfBounds(Read::FixLenString);
        return {};
    }
    std::string text = luaframe::DecodeUtf16Le(Bytes(static_cast<std::size_t>(m_nCurReadPos)),
                                               static_cast<std::size_t>(nLen));
    m_nCurReadPos += nLen;
    return text;
}

std::optional<std::vector<std::uint8_t>> NetReadBuffer::GetFixLenBytes() {
    // Without two bytes for the count before the data end, nothing is consumed. The difference is
    // taken in 64 bits so that extreme cursors cannot wrap.
    if (static_cast<std::int64_t>(m_nCurPos) - m_nCurReadPos < 2) {
        return std::nullopt;
    }
    const std::uint16_t count = GetUShort();
    // With 5 bytes left and a count of 4, only 3 remain after the count, so nothing is returned
    // and the cursor has moved by 2. A caller that wants to try again with more data must set the
    // position back itself.
    if (count == 0 || static_cast<std::int64_t>(m_nCurPos) - m_nCurReadPos < count) {
        return std::nullopt;
    }
    if (static_cast<std::size_t>(m_nCurReadPos) + count > Size()) {
        // A data end set past the storage promised bytes that are not there.
        throw engine::ArgumentException(kCopyOutOfBounds);
    }
    const std::uint8_t* begin = Bytes(static_cast<std::size_t>(m_nCurReadPos));
    // The block is a copy, so a later Settle or Clear does not change it.
    std::vector<std::uint8_t> block(begin, begin + count);
    m_nCurReadPos += count;
    return block;
}

} // namespace UnityGMClient::Network::Utility
