// An asset item for one UI window template "ui/<package name>", loaded synchronously, and the
// ways to place a copy of it: under the UI root or under a given parent. The game logic's Lua
// side opens its windows through it.
#pragma once

#include "platform/engine/GameObject.h"
#include "platform/engine/ObjectPtr.h"
#include "platform/engine/Transform.h"
#include "src/assets/LoadingBundle.h"

#include <string>
#include <string_view>

namespace Common {

class XLuaNGUIAssetItem : public LoadingBundle {
public:
    // m_packageName is the file name of packageName without folder and extension
    // ("panels/Shop.ui" -> "Shop"); `uiName` is accepted for its callers and changes nothing.
    XLuaNGUIAssetItem(std::string_view packageName, std::string_view uiName);

    // "ui/<m_packageName>".
    std::string FullPath() const override;

    // The arrived asset; none before, when the load produced none, and after Destroy.
    const engine::ObjectPtr<engine::Object>& Prefab() const noexcept { return m_prefab; }

    // A copy of the loaded template under the UI root (NGUIRoot) or under parent's object, named
    // as the template. Throws engine::InvalidCastException when the loaded asset is not a
    // template, engine::ArgumentException when nothing was loaded.
    engine::ObjectPtr<engine::GameObject> AddToUIRoot();
    engine::ObjectPtr<engine::GameObject> Instantiate(engine::ObjectPtr<engine::Transform> parent);

    // The scene object "UI Root/Camera", kept and found again once the kept one is gone; none
    // when the scene has no such active object.
    static engine::ObjectPtr<engine::GameObject> NGUIRoot();

protected:
    void OnLoadedComplete(const package::AssetHandle& handle) override;
    void Dispose() override;
    bool AsyncMode() const override { return false; }
    PackageType packageType() const override { return PackageType::Main; }

private:
    engine::ObjectPtr<engine::GameObject> AddUnder(engine::ObjectPtr<engine::GameObject> parent);

    std::string m_packageName;
    engine::ObjectPtr<engine::Object> m_prefab;
    static inline engine::ObjectPtr<engine::GameObject> s_nguiRoot;
};

} // namespace Common
