// A message whose body codec is a pair of Lua functions, made by a Lua script for the Lua object
// it stands for (from Lua: UnityGMClient.XLuaGameMsg(selfTable, msgId, encode, decode)). The
// encoder is given the NetWriteBuffer and the decoder the NetReadBuffer, both lent for the call;
// each answers a boolean. A message without an encoder or decoder answers true.
#pragma once

#include "platform/lua/LuaFunction.h"
#include "src/luaframe/XLuaGameMsgBase.h"

namespace UnityGMClient {

class XLuaGameMsg : public Network::XLuaGameMsgBase {
public:
    using Encoder = lua::LuaFunction<bool(Network::NetWriteBuffer&)>;
    using Decoder = lua::LuaFunction<bool(Network::NetReadBuffer&)>;

    XLuaGameMsg(lua::LuaTable selfTable, std::uint16_t msgId, Encoder funcEncode,
                Decoder funcDecode)
        : XLuaGameMsgBase(msgId), m_selfTable(std::move(selfTable)),
          m_funcEncode(std::move(funcEncode)), m_funcDecode(std::move(funcDecode)) {}

    // The Lua object this message stands for.
    const lua::LuaTable& SelfTable() const noexcept { return m_selfTable; }

protected:
    bool doDecode(Network::NetReadBuffer& dataIn) override {
        return !m_funcDecode.Core() || m_funcDecode(dataIn);
    }
    bool doEncode(Network::NetWriteBuffer& dataOut) override {
        return !m_funcEncode.Core() || m_funcEncode(dataOut);
    }

private:
    lua::LuaTable m_selfTable;
    Encoder m_funcEncode;
    Decoder m_funcDecode;
};

} // namespace UnityGMClient
