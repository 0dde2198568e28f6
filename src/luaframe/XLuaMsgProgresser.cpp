/*
 * Looks up three Lua functions once, at construction, and keeps the handles that the header's
 * forwarding methods call.
 */
#include "src/luaframe/XLuaMsgProgresser.h"

#include "src/luaframe/XLuaManager.h"

namespace UnityGMClient::Network {

XLuaMsgProgresser::XLuaMsgProgresser() {
    const lua::LuaTable table = XLuaManager::Singleton()->GetLuaTable("XLuaMsgProgresser");
    if (table) {
        m_funcContainsPro = table.GetFunction<bool(std::uint16_t)>("ContainsMsgProcesser");
        m_funcRegMsgConstruct = table.GetFunction<void()>("RegMsgConstruct");
        m_funcDispatchMsg =
            table.GetFunction<void(const std::shared_ptr<XLuaGameMsgBase>&)>("DispatchMsg");
    }
    // Without a table the handles stay empty, so this one test covers a missing table and a
    // missing function alike.
    if (!m_funcContainsPro || !m_funcRegMsgConstruct || !m_funcDispatchMsg) {
        throw engine::ArgumentNullException(
            "Xlua Network 模块运行失败...\n原因：m_funcContainsPro == null || "
            "m_funcRegMsgConstruct == null || m_funcDispatchMsg == null");
    }
}

} // namespace UnityGMClient::Network
