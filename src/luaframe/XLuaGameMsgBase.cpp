#include "src/luaframe/XLuaGameMsgBase.h"

#include <algorithm>

namespace UnityGMClient::Network {

bool XLuaGameMsgBase::doDecode(NetReadBuffer&) {
    return false;
}

bool XLuaGameMsgBase::doEncode(NetWriteBuffer&) {
    return false;
}

bool XLuaGameMsgBase::HeaderIntact(const NetWriteBuffer& DataOut, std::int32_t start) const {
    const std::uint8_t* header = DataOut.getWriteBuffer()->data() + start;
    const std::uint8_t written[kHeaderBytes] = {0, 0, static_cast<std::uint8_t>(m_msgId & 0xFF),
                                                static_cast<std::uint8_t>(m_msgId >> 8)};
    return std::equal(header, header + kHeaderBytes, written);
}

bool XLuaGameMsgBase::encodeMessage(NetWriteBuffer& DataOut) {
    const std::int32_t start = DataOut.getPostion();
    DataOut.PutUShort(0); // the length, written once the body is there
    DataOut.PutUShort(m_msgId);
    bool encoded = false;
    try {
        encoded = doEncode(DataOut);
    } catch (...) {
        DataOut.setPostion(start);
        throw;
    }
    const std::int32_t end = DataOut.getPostion();
    const std::int64_t length = static_cast<std::int64_t>(end) - start;
    // A body may move the cursor (AddCurPos, setPostion) without writing: a frame counts only
    // when all of it lies in the storage and its header is still the one written above.
    const bool inStorage = start >= 0 && end <= DataOut.getMaxBufferLen();
    if (DataOut.IsOverFlow() || !encoded || length < kHeaderBytes || length > kMaxFrameBytes ||
        !inStorage || !HeaderIntact(DataOut, start)) {
        DataOut.setPostion(start);
        return false;
    }
    DataOut.setPostion(start);
    DataOut.PutUShort(static_cast<std::uint16_t>(length));
    DataOut.setPostion(end);
    return true;
}

} // namespace UnityGMClient::Network
