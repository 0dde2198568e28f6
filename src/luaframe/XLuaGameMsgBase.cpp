#include "src/luaframe/XLuaGameMsgBase.h"

namespace UnityGMClient::Network {

bool XLuaGameMsgBase::doDecode(NetReadBuffer&) {
    return false;
}

bool XLuaGameMsgBase::doEncode(NetWriteBuffer&) {
    return false;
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
    if (DataOut.IsOverFlow() || !encoded || length < kHeaderBytes || length > kMaxFrameBytes) {
        DataOut.setPostion(start);
        return false;
    }
    DataOut.setPostion(start);
    DataOut.PutUShort(static_cast<std::uint16_t>(length));
    DataOut.setPostion(end);
    return true;
}

} // namespace UnityGMClient::Network
