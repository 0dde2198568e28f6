// The owner of the system's single Lua environment. The game logic gets it through Singleton(),
// calls Initialize once (which loads the Lua bundle and checks its publisher signature), calls
// Tick() every frame and finally Dispose(). Other code reaches a Lua module's global table
// through GetLuaTable; the static look-ups find and add Lua-bound scene components.
#pragma once

#include "platform/engine/GameObject.h"
#include "platform/engine/ObjectPtr.h"
#include "platform/engine/Transform.h"
#include "platform/lua/LuaEnv.h"
#include "src/luaframe/LuaBundleTexts.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace Common {
class LuaAssetItem;
}

class XLuaManager {
public:
    // The current manager; the first use, and the first use after a Dispose, makes a new one
    // (a new environment, with the bundle loader registered and no bundle yet). Holders keep a
    // disposed manager alive; it then does nothing.
    static std::shared_ptr<XLuaManager> Singleton();

    // A manager dropped without Dispose only has its fields cleared; they free what they hold.
    ~XLuaManager();
    XLuaManager(const XLuaManager&) = delete;
    XLuaManager& operator=(const XLuaManager&) = delete;

    // The environment; null after Dispose.
    lua::LuaEnv* LuaEnv() const noexcept { return m_luaEnv.get(); }

    // Loads the Lua bundle once (synchronously), checks it, then calls `callback`; later calls
    // only call the callback. A bundle that fails the check is logged once, with the reason, and
    // gives no module at all.
    void Initialize(std::function<void()> callback);

    // The per-frame tick (not an engine callback: the game logic calls it once per frame).
    void Tick();

    // require of the module `name` (in a chunk named "chunk", the name passed as a value); its
    // errors pass on.
    void LoadLuaTable(const std::string& name);
    // The module's global table, requiring the module when the global is missing; a handle of
    // its own per call, invalid for nothing. Errors of the require pass on.
    lua::LuaTable GetLuaTable(const std::string& name);

    // Collects and closes the environment, destroys the bundle's item, clears the slot. From
    // host code that Lua called (while Lua runs) it is refused with
    // engine::InvalidOperationException and changes nothing.
    void Dispose();

    // Logs "Lua hotfix failed." and asks Lua (GameHelper.ShowHotfixError) to show it; catches
    // every error and logs its message (a Lua error's traceback follows as an information line).
    static void TestLuaHotfix();

    // Lua components on an object (its own components only, in order).
    static lua::LuaTable GetLuaComponent(engine::ObjectPtr<engine::Transform> transform);
    static lua::LuaTable GetLuaComponent(engine::ObjectPtr<engine::GameObject> gameObject);
    static lua::LuaTable GetLuaComponent(engine::ObjectPtr<engine::Transform> transform,
                                         const std::optional<std::string>& type);
    static lua::LuaTable GetLuaComponent(engine::ObjectPtr<engine::GameObject> gameObject,
                                         const std::optional<std::string>& type);
    static lua::LuaTable AddLuaComponent(engine::ObjectPtr<engine::GameObject> gameObject,
                                         const std::string& type);

private:
    XLuaManager();

    // Supplies a module's text to the environment (name left unchanged).
    std::optional<std::vector<std::uint8_t>> BundleLuaLoader(std::string& name);
    // Checks the text assets of the arrived bundle and keeps the result.
    void AdoptBundle(const std::vector<engine::ObjectPtr<engine::TextAsset>>& texts);
    void Release(bool disposing);

    using ItemPtr = std::unique_ptr<Common::LuaAssetItem, void (*)(Common::LuaAssetItem*)>;
    ItemPtr m_asset; // the Lua bundle's item, from the first Initialize until disposal
    std::unique_ptr<lua::LuaEnv> m_luaEnv;
    // The bundle's texts once it has arrived (absent before: no item loaded yet).
    std::optional<luaframe::LuaBundleTexts> m_texts;

    // The current instance, or none. Never destroyed at exit: a manager the game logic did not
    // dispose is left to the process's end rather than closed after the engine is gone.
    static inline std::shared_ptr<XLuaManager>& s_singleton = *new std::shared_ptr<XLuaManager>();
};
