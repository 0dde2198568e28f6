// A scene component that binds the global table of a Lua module (named by ComponentName) to its
// object and forwards the engine's life-cycle moments to the table's functions "Awake", "Start",
// "Update", "LateUpdate", "OnEnable", "OnDisable" and "OnDestroy" (plain calls, no arguments; the
// table reaches its object through its fields "transform" and "gameObject"). "Update" and
// "LateUpdate" are read once, when the table is bound. Placed in scenes and templates, or added
// by XLuaManager::AddLuaComponent.
#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/serial/Archive.h"
#include "platform/lua/LuaEnv.h"

#include <string>

class LuaComponentLoader : public engine::Behaviour {
public:
    void Serialize(engine::Archive& ar) { ar.Field("ComponentName", ComponentName); }

    // The Lua module whose global table this component binds (editor-set; empty by default).
    std::string ComponentName;

    // Binds the table named by ComponentName (requiring the module when needed; its errors pass
    // on), sets its "transform" and "gameObject" and caches "Update" and "LateUpdate". False for
    // an empty name or when there is no such table.
    bool Load();
    // The bound table (a handle of this component's own), or an invalid one.
    const lua::LuaTable& Table() const noexcept { return m_table; }

protected:
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void CallLuaFunction(const std::string& funcName);

    lua::LuaTable m_table;
    lua::LuaFunction<void()> m_updateFunc;
    lua::LuaFunction<void()> m_lateUpdateFunc;
};
