/*
 * BindCodecTypes describes the wire buffers and message classes to the Lua binding layer, one
 * method name at a time, and RegisterCodecGlobals gives a particular Lua state the table through
 * which scripts construct messages. The first takes no state and does its work once per process;
 * the second has to be called for each state that needs the constructor. Most entries point
 * straight at member functions, and lambdas step in where an argument needs converting, a
 * parameter is optional or a plain field is exposed.
 */
#include "src/luaframe/CodecBindings.h"

#include "platform/lua/HostObject.h"
#include "src/luaframe/XLuaGameMsg.h"

namespace luaframe {
namespace {

using UnityGMClient::XLuaGameMsg;
using UnityGMClient::Network::XLuaGameMsgBase;
using UnityGMClient::Network::Utility::NetReadBuffer;
using UnityGMClient::Network::Utility::NetWriteBuffer;

// A view, not a copy: it is valid only as long as the text it was made from, so it should be used
// within the call that received the Lua string.
std::span<const std::uint8_t> AsBytes(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// An argument that may be nil or else must be of Lua type `type`.
void ExpectOrNil(const lua::AnyValue& value, int type, const char* expected) {
    // An argument left out counts as nil. That case is tested first because lua_type reports
    // absent and nil values as types of their own, which would never equal the expected one.
    if (!lua_isnoneornil(value.L, value.index) && lua_type(value.L, value.index) != type) {
        lua::detail::ThrowKind(value.L, value.index, expected);
    }
}

// The names given here are what scripts call, so their spelling, "getPostion" and
// "GetPerfixString" included, is part of the script interface; renaming one breaks the scripts
// that use it.
void Bind() {
    lua::Binding<NetWriteBuffer>("NetWriteBuffer")
        .Method("PutByte", &NetWriteBuffer::PutByte)
        .Method("PutBool", &NetWriteBuffer::PutBool)
        .Method("PutShort", &NetWriteBuffer::PutShort)
        .Method("PutUShort", &NetWriteBuffer::PutUShort)
        .Method("PutInt", &NetWriteBuffer::PutInt)
        .Method("PutUInt", &NetWriteBuffer::PutUInt)
        .Method("PutInt64", &NetWriteBuffer::PutInt64)
        .Method("PutUInt64", &NetWriteBuffer::PutUInt64)
        .Method("PutFloat", &NetWriteBuffer::PutFloat)
        .Method("PutString", [](NetWriteBuffer& w, std::string_view text) { w.PutString(text); })
        // PutBytes(bytes[, nPos, nLen]): a Lua string's bytes.
        .Method("PutBytes",
                [](NetWriteBuffer& w, std::string_view bytes, std::optional<std::int32_t> pos,
                   std::optional<std::int32_t> length) {
                    // Giving either number selects the ranged overload. A missing position becomes
                    // 0 and a missing length the size of the whole string, so ("abcd", nil, 2)
                    // asks for 2 bytes from position 0.
                    if (!pos && !length) {
                        w.PutBytes(AsBytes(bytes));
                    } else {
                        w.PutBytes(AsBytes(bytes), pos.value_or(0),
                                   length.value_or(static_cast<std::int32_t>(bytes.size())));
                    }
                })
        .Method("getPostion", &NetWriteBuffer::getPostion)
        .Method("setPostion", &NetWriteBuffer::setPostion)
        .Method("AddCurPos", &NetWriteBuffer::AddCurPos)
        .Method("IsOverFlow", &NetWriteBuffer::IsOverFlow)
        .Method("getCapability", &NetWriteBuffer::getCapability)
        .Method("getMaxBufferLen", &NetWriteBuffer::getMaxBufferLen)
        .Method("Clear", [](NetWriteBuffer& w) { w.Clear(); });
    lua::Binding<NetReadBuffer>("NetReadBuffer")
        .Method("GetByte", &NetReadBuffer::GetByte)
        .Method("GetBool", &NetReadBuffer::GetBool)
        .Method("GetShort", &NetReadBuffer::GetShort)
        .Method("GetUShort", &NetReadBuffer::GetUShort)
        .Method("GetInt", &NetReadBuffer::GetInt)
        .Method("GetUInt", &NetReadBuffer::GetUInt)
        .Method("GetInt64", &NetReadBuffer::GetInt64)
        .Method("GetUInt64", &NetReadBuffer::GetUInt64)
        .Method("GetFloat", &NetReadBuffer::GetFloat)
        .Method("GetPerfixString", &NetReadBuffer::GetPerfixString)
        .Method("GetUTF8String", &NetReadBuffer::GetUTF8String)
        .Method("FixLenString", &NetReadBuffer::FixLenString)
        // A Lua string, or nil when the block is not complete.
        .Method("GetFixLenBytes", &NetReadBuffer::GetFixLenBytes)
        .Method("getPostion", &NetReadBuffer::getPostion)
        .Method("setPostion", &NetReadBuffer::setPostion)
        .Method("getMaxDataPostion", &NetReadBuffer::getMaxDataPostion)
        .Method("setMaxDataPostion", &NetReadBuffer::setMaxDataPostion)
        .Method("hasRemaining", &NetReadBuffer::hasRemaining)
        .Method("remaining", &NetReadBuffer::remaining)
        .Method("Settle", &NetReadBuffer::Settle)
        .Method("getCapability", &NetReadBuffer::getCapability)
        .Method("getMaxBufferLen", &NetReadBuffer::getMaxBufferLen)
        .Method("Clear", [](NetReadBuffer& r) { r.Clear(); });
    // luaKey is a data member rather than a method, so a pair of lambdas exposes it; the getter
    // returns a copy, and changing the key takes a call to SetLuaKey.
    lua::Binding<XLuaGameMsgBase>("XLuaGameMsgBase")
        .Method("MsgId", &XLuaGameMsgBase::MsgId)
        .Method("SetSize", &XLuaGameMsgBase::SetSize)
        .Method("encodeMessage", &XLuaGameMsgBase::encodeMessage)
        .Method("decodeMessage", &XLuaGameMsgBase::decodeMessage)
        .Method("GetLuaKey", [](XLuaGameMsgBase& m) { return m.luaKey; })
        .Method("SetLuaKey",
                [](XLuaGameMsgBase& m, std::string key) { m.luaKey = std::move(key); });
    // Only SelfTable is listed here, as the shared message methods come from the base binding
    // through Inherits.
    lua::Binding<XLuaGameMsg>("XLuaGameMsg")
        .Inherits<XLuaGameMsgBase>()
        .Method("SelfTable", [](XLuaGameMsg& m) { return m.SelfTable(); });
}

} // namespace

void BindCodecTypes() {
    // The initialiser of a function-local static runs once, even when several threads arrive
    // together, so repeated calls don't bind the types again. The comma expression merely gives
    // Bind, which returns nothing, a value to store.
    static const bool bound = (Bind(), true);
    (void)bound;
}

void RegisterCodecGlobals(lua_State* L) {
    // The new table stays on the stack while its field is filled in; lua_setfield then takes off
    // the function and lua_setglobal the table, leaving the stack as it was. A global already
    // named "UnityGMClient" is replaced.
    lua_newtable(L);
    // The three Lua values are passed on as stack indices rather than converted, so they must
    // still be in their argument slots when PushNew reads them. The kind checks come before it so
    // that a wrong argument is reported at construction and not later, when the message is encoded
    // or decoded.
    lua::PushFunction(L, [](lua::AnyValue selfTable, std::uint16_t msgId, lua::AnyValue funcEncode,
                            lua::AnyValue funcDecode) {
        ExpectOrNil(selfTable, LUA_TTABLE, "table");
        ExpectOrNil(funcEncode, LUA_TFUNCTION, "function");
        ExpectOrNil(funcDecode, LUA_TFUNCTION, "function");
        XLuaGameMsg::PushNew(selfTable.L, msgId, selfTable.index, funcEncode.index,
                             funcDecode.index);
        return lua::Pushed{};
    });
    lua_setfield(L, -2, "XLuaGameMsg");
    lua_setglobal(L, "UnityGMClient");
}

} // namespace luaframe
