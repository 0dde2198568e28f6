// The static look-ups of Lua-bound scene components.
#include "platform/engine/Log.h"
#include "src/luaframe/LuaComponentLoader.h"
#include "src/luaframe/XLuaManager.h"

namespace {

using engine::GameObject;
using engine::ObjectPtr;
using engine::Transform;

// The table of the first LuaComponentLoader of the object with a bound table that `accept`
// takes (the object's own components, in order).
template <class Accept> lua::LuaTable FirstTable(const Transform& transform, Accept accept) {
    for (const auto& loader : transform.GetGameObject().GetComponents<LuaComponentLoader>()) {
        if (loader->Table() && accept(*loader)) {
            return loader->Table();
        }
    }
    return {};
}

} // namespace

lua::LuaTable XLuaManager::GetLuaComponent(ObjectPtr<Transform> transform) {
    if (!transform) {
        engine::Log::Error("Argument null exception, transform == null");
        return {};
    }
    return FirstTable(*transform, [](const LuaComponentLoader&) { return true; });
}

lua::LuaTable XLuaManager::GetLuaComponent(ObjectPtr<GameObject> gameObject) {
    return GetLuaComponent(gameObject ? ObjectPtr<Transform>(&gameObject->GetTransform())
                                      : ObjectPtr<Transform>());
}

lua::LuaTable XLuaManager::GetLuaComponent(ObjectPtr<Transform> transform,
                                           const std::optional<std::string>& type) {
    if (!transform) {
        throw engine::ArgumentNullException("transform");
    }
    if (!type || type->empty()) {
        throw engine::ArgumentException("type");
    }
    return FirstTable(*transform, [&](const LuaComponentLoader& loader) {
        return loader.ComponentName == *type;
    });
}

lua::LuaTable XLuaManager::GetLuaComponent(ObjectPtr<GameObject> gameObject,
                                           const std::optional<std::string>& type) {
    return GetLuaComponent(gameObject ? ObjectPtr<Transform>(&gameObject->GetTransform())
                                      : ObjectPtr<Transform>(),
                           type);
}

lua::LuaTable XLuaManager::AddLuaComponent(ObjectPtr<GameObject> gameObject,
                                           const std::string& type) {
    if (!gameObject) {
        throw engine::ArgumentNullException("gameObject");
    }
    // On an active object the creation and enable moments run inside AddComponent, before the
    // name is set: they find no table.
    const ObjectPtr<LuaComponentLoader> loader = gameObject->AddComponent<LuaComponentLoader>();
    loader->ComponentName = type;
    loader->Load();
    return loader->Table();
}
