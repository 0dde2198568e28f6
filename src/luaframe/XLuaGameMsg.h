// A message whose body codec is a pair of Lua functions, made by a Lua script for the Lua object
// it stands for (from Lua: UnityGMClient.XLuaGameMsg(selfTable, msgId, encode, decode)). The
// encoder is given the NetWriteBuffer and the decoder the NetReadBuffer, both lent for the call;
// each answers a boolean. A message without an encoder or decoder answers true. The Lua object
// and the two functions live in the message's Lua box, so a Lua object that holds its message
// (self.msg = ...) is collected with it once neither is reachable.
#pragma once

#include "platform/lua/BoxValues.h"
#include "src/luaframe/XLuaGameMsgBase.h"

namespace UnityGMClient {

class XLuaGameMsg : public Network::XLuaGameMsgBase {
public:
    using Encoder = lua::LuaFunction<bool(Network::NetWriteBuffer&)>;
    using Decoder = lua::LuaFunction<bool(Network::NetReadBuffer&)>;

    explicit XLuaGameMsg(std::uint16_t msgId) : XLuaGameMsgBase(msgId) {}

    // Makes a message for Lua and pushes it: the Lua object, encoder and decoder are the values
    // at the stack indices given (nil for an absent one).
    static void PushNew(lua_State* L, std::uint16_t msgId, int selfTable, int funcEncode,
                        int funcDecode) {
        const auto message = std::make_shared<XLuaGameMsg>(msgId);
        message->m_values.PushWith(L, message, {selfTable, funcEncode, funcDecode});
    }

    // The Lua object this message stands for (a handle of its own).
    lua::LuaTable SelfTable() const { return m_values.Get<lua::LuaTable>(kSelfTable); }

protected:
    bool doDecode(Network::NetReadBuffer& dataIn) override {
        return m_values.Call<bool, Network::NetReadBuffer&>(kDecoder, dataIn).value_or(true);
    }
    bool doEncode(Network::NetWriteBuffer& dataOut) override {
        return m_values.Call<bool, Network::NetWriteBuffer&>(kEncoder, dataOut).value_or(true);
    }

private:
    // The message's values in its box, by number.
    static constexpr int kSelfTable = 1;
    static constexpr int kEncoder = 2;
    static constexpr int kDecoder = 3;

    lua::BoxValues m_values;
};

} // namespace UnityGMClient
