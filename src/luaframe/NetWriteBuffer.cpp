/*
 * Holds the out-of-line half of the write buffer: the checked block copy, the reset and the slow
 * path behind the inline puts. Two kinds of failure are kept apart here: lack of room raises the
 * sticky flag, while a negative offset, count or cursor is only traced. In both cases the cursor
 * stays where it was.
 */
#include "src/luaframe/NetWriteBuffer.h"

#include "platform/base/Errors.h"
#include "src/foundation/CTrace.h"

#include <cstring>
#include <limits>
#include <string>

namespace UnityGMClient::Network::Utility {
namespace {

constexpr const char* kPutBytesTrace = "NetWriteBuffer PutBytes exception = {0}";
constexpr const char* kCopyOutOfBounds =
    "Offset and length were out of bounds for the array or count is greater than the number of "
    "elements from index to the end of the source collection.";

// A copy with a negative offset or count is the one failure that is recorded, not raised.
void TraceNegative(const char* paramName) {
    const engine::ArgumentOutOfRangeException failure(paramName, "Non-negative number required.");
    CSingleton<CTrace>::Singleton().error(kPutBytesTrace, std::string(failure.what()));
}

} // namespace

void NetWriteBuffer::PutBytes(std::span<const std::uint8_t> nValue, std::int32_t nPos,
                              std::int32_t nLen) {
    // Runs first, so a set flag or missing room wins over bad arguments. A negative nLen or cursor
    // can pass it, hence the checks below.
    if (!Admit(nLen)) {
        return;
    }
    if (nPos < 0) {
        TraceNegative("nPos");
        return;
    }
    if (m_nCurPos < 0) {
        TraceNegative("position");
        return;
    }
    if (nLen < 0) {
        TraceNegative("nLen");
        return;
    }
    // Ten source bytes with nPos 8 and nLen 4 leave 2 < 4 and throw, with flag and cursor
    // untouched.
    if (static_cast<std::int64_t>(nValue.size()) - nPos < nLen) {
        throw engine::ArgumentException(kCopyOutOfBounds, "nValue");
    }
    if (nLen > 0) {
        std::memcpy(Data() + m_nCurPos, nValue.data() + nPos, static_cast<std::size_t>(nLen));
    }
    m_nCurPos += nLen;
}

void NetWriteBuffer::PutBytes(std::span<const std::uint8_t> nValue) {
    if (nValue.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) {
        // Longer than any capacity: refused like any block that does not fit.
        SetOverflow();
        return;
    }
    PutBytes(nValue, 0, static_cast<std::int32_t>(nValue.size()));
}

void NetWriteBuffer::PutString(const char* strValue) {
    if (strValue == nullptr) {
        throw engine::ArgumentNullException("strValue");
    }
    PutString(std::string_view(strValue));
}

void NetWriteBuffer::Clear() {
    m_bIsOverflow = false;
    // SetOverflow left the limit at 0; without this, Fits would go on rejecting every append.
    m_nWriteLimit = getMaxBufferLen();
    MemoryBuffer::Clear();
}

std::int32_t NetWriteBuffer::Refuse(std::int32_t n) {
    // Admit passes here only for a negative cursor: at capacity 16, cursor -1 and n 2, Fits sees
    // 4294967295 + 2, Admit a room of 17.
    if (Admit(n)) {
        TraceNegative("position");
    }
    return m_nWriteLimit;
}

void NetWriteBuffer::ThrowIndexOutOfRange() {
    throw engine::IndexOutOfRangeException();
}

} // namespace UnityGMClient::Network::Utility
