// The message processor over Lua: at creation it binds the functions "ContainsMsgProcesser",
// "RegMsgConstruct" and "DispatchMsg" of the Lua global table "XLuaMsgProgresser" (through
// XLuaManager::GetLuaTable, which requires the module when needed) and then forwards to them as
// plain calls. The Lua environment must be initialised first.
#pragma once

#include "platform/lua/LuaFunction.h"
#include "src/luaframe/IXLuaMsgProcesser.h"

namespace UnityGMClient::Network {

class XLuaMsgProgresser : public IXLuaMsgProcesser {
public:
    // Throws engine::ArgumentNullException (its parameter name the two-line reason) when the
    // table or one of the functions is missing; errors of the require pass on.
    XLuaMsgProgresser();

    void RegMsgConstruct() override { m_funcRegMsgConstruct(); }
    bool ContainsMsgProcesser(std::uint16_t msgId) override { return m_funcContainsPro(msgId); }
    void DispatchMsg(std::shared_ptr<XLuaGameMsgBase> msg) override { m_funcDispatchMsg(msg); }

private:
    lua::LuaFunction<bool(std::uint16_t)> m_funcContainsPro;
    lua::LuaFunction<void()> m_funcRegMsgConstruct;
    lua::LuaFunction<void(const std::shared_ptr<XLuaGameMsgBase>&)> m_funcDispatchMsg;
};

} // namespace UnityGMClient::Network
