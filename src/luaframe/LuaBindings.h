// What the system offers Lua scripts in its environment: the engine types, the Lua-facing
// components (LuaComponentLoader, XLuaCoroutineRunner), the global tables "LuaHelper" and
// "XLuaManager" (GetLuaComponent, AddLuaComponent), WaitForSeconds, and the wire buffers and
// messages (CodecBindings.h). XLuaManager calls it for
// every new environment.
#pragma once

#include "platform/lua/LuaEnv.h"

namespace luaframe {

void RegisterLuaBindings(lua::LuaEnv& env);

} // namespace luaframe
