// The message processor interface that the game logic's network layer calls: registering the
// message constructors, asking whether an id is handled and dispatching a decoded message.
#pragma once

#include "src/luaframe/XLuaGameMsgBase.h"

#include <cstdint>
#include <memory>

namespace UnityGMClient::Network {

class IXLuaMsgProcesser {
public:
    virtual ~IXLuaMsgProcesser() = default;
    virtual void RegMsgConstruct() = 0;
    virtual bool ContainsMsgProcesser(std::uint16_t msgId) = 0;
    // The handler may keep the message (Lua shares it).
    virtual void DispatchMsg(std::shared_ptr<XLuaGameMsgBase> msg) = 0;
};

} // namespace UnityGMClient::Network
