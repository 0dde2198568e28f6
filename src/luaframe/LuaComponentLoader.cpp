/*
 * Ties a Lua table to a scene object and passes life-cycle calls on to it. Load binds the table
 * and caches the two per-frame functions; Awake tries it first, Start tries again if there is
 * still no table, and OnDestroy gives everything back. The other moments look their function up by
 * name at each call, so a script that replaces "OnEnable" later is heeded, while a replaced
 * "Update" is not until the next Load.
 */
#include "src/luaframe/LuaComponentLoader.h"

#include "platform/engine/Log.h"
#include "platform/engine/serial/TypeRegistry.h"
#include "src/luaframe/XLuaManager.h"

FLOORGLOW_REGISTER_COMPONENT(LuaComponentLoader, "LuaComponentLoader");

bool LuaComponentLoader::Load() {
    if (ComponentName.empty()) {
        return false;
    }
    m_table = XLuaManager::Singleton()->GetLuaTable(ComponentName);
    if (!m_table) {
        return false;
    }
    // Both fields are set before any life-cycle function is called, so the script's "Awake" can
    // already use them.
    m_table.Set("transform", engine::ObjectPtr<engine::Transform>(&GetTransform()));
    m_table.Set("gameObject", engine::ObjectPtr<engine::GameObject>(&GetGameObject()));
    // A script may leave out either function: the handle is then empty and the per-frame methods
    // skip it.
    m_updateFunc = m_table.GetFunction<void()>("Update");
    m_lateUpdateFunc = m_table.GetFunction<void()>("LateUpdate");
    return true;
}

void LuaComponentLoader::CallLuaFunction(const std::string& funcName) {
    if (funcName.empty()) {
        engine::Log::Error("argument error: funcName");
        return;
    }
    if (!m_table) {
        engine::Log::Error("Lua table is null, name: " + ComponentName);
        return;
    }
    // A function the table lacks is passed over silently; only an empty name or a missing table is
    // logged.
    if (const auto function = m_table.GetFunction<void()>(funcName)) {
        function();
    }
}

// An empty name is not logged here, because Start checks again and reports it if it is still
// empty. When the table is bound only in Start, the script's "Awake" is not called.
void LuaComponentLoader::Awake() {
    if (Load()) {
        CallLuaFunction("Awake");
    } else if (!ComponentName.empty()) {
        engine::Log::Error("Load lua table failed, no table in " + ComponentName);
    }
}

void LuaComponentLoader::OnEnable() {
    CallLuaFunction("OnEnable");
}

void LuaComponentLoader::Start() {
    if (!m_table) {
        if (ComponentName.empty()) {
            engine::Log::Error("string.IsNullOrEmpty(ComponentName)");
            return;
        }
        if (!Load()) {
            engine::Log::Error("Load lua table failed, no table in " + ComponentName);
            return;
        }
    }
    CallLuaFunction("Start");
}

void LuaComponentLoader::Update() {
    if (m_updateFunc) {
        m_updateFunc();
    }
}

void LuaComponentLoader::LateUpdate() {
    if (m_lateUpdateFunc) {
        m_lateUpdateFunc();
    }
}

void LuaComponentLoader::OnDisable() {
    CallLuaFunction("OnDisable");
}

void LuaComponentLoader::OnDestroy() {
    // The script's function runs first, while "transform" and "gameObject" are still set. The
    // fields are then cleared because the table can live on in Lua after this component's handles
    // are released.
    CallLuaFunction("OnDestroy");
    if (m_table) {
        m_table.SetNil("transform");
        m_table.SetNil("gameObject");
        m_updateFunc.Release();
        m_lateUpdateFunc.Release();
        m_table.Release();
    }
}
