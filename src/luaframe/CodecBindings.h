// The wire buffers and messages as Lua sees them: NetWriteBuffer and NetReadBuffer (lent to a
// body codec for its call; every Put/Get operation by its name, numbers checked against the
// value's width), XLuaGameMsgBase (MsgId, SetSize, encodeMessage, decodeMessage, GetLuaKey,
// SetLuaKey) and XLuaGameMsg (also SelfTable), made from Lua with
// UnityGMClient.XLuaGameMsg(selfTable, msgId, encode, decode).
#pragma once

#include <lua.hpp>

namespace luaframe {

void BindCodecTypes();
// The global table "UnityGMClient" with the message constructor.
void RegisterCodecGlobals(lua_State* L);

} // namespace luaframe
