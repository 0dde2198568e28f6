/*
 * Names a UI template by its file stem, keeps the object that the load delivers and places copies
 * of it. AddToUIRoot and Instantiate differ only in the parent they choose and meet in AddUnder,
 * which needs a finished load. The UI root that was found is static, so all items share it.
 */
#include "src/assets/XLuaNGUIAssetItem.h"

#include "platform/base/Errors.h"
#include "platform/engine/serial/Prefab.h"
#include "platform/ui/UITools.h"

namespace Common {
namespace {

// The file name without folder and without its last extension.
std::string_view FileStem(std::string_view path) {
    // The folder goes first, so a dot in a folder name cannot end the stem: "a.b/Shop" gives
    // "Shop".
    const std::size_t slash = path.find_last_of("/\\");
    if (slash != std::string_view::npos) {
        path.remove_prefix(slash + 1);
    }
    const std::size_t dot = path.rfind('.');
    return dot == std::string_view::npos ? path : path.substr(0, dot);
}

} // namespace

XLuaNGUIAssetItem::XLuaNGUIAssetItem(std::string_view packageName, std::string_view /*uiName*/)
    : m_packageName(FileStem(packageName)) {}

std::string XLuaNGUIAssetItem::FullPath() const {
    return "ui/" + m_packageName;
}

void XLuaNGUIAssetItem::OnLoadedComplete(const package::AssetHandle& handle) {
    m_prefab = handle.AssetObject();
}

void XLuaNGUIAssetItem::Dispose() {
    m_prefab = nullptr;
}

engine::ObjectPtr<engine::GameObject> XLuaNGUIAssetItem::NGUIRoot() {
    // The kept pointer tests false once its object is gone, which sends the next call back to the
    // scene search.
    if (!s_nguiRoot) {
        s_nguiRoot = engine::GameObject::Find("UI Root/Camera");
    }
    return s_nguiRoot;
}

engine::ObjectPtr<engine::GameObject> XLuaNGUIAssetItem::AddToUIRoot() {
    return AddUnder(NGUIRoot());
}

engine::ObjectPtr<engine::GameObject>
XLuaNGUIAssetItem::Instantiate(engine::ObjectPtr<engine::Transform> parent) {
    // parent must be set, since it is dereferenced before AddUnder checks the template.
    return AddUnder(engine::ObjectPtr<engine::GameObject>(&parent->GetGameObject()));
}

engine::ObjectPtr<engine::GameObject>
XLuaNGUIAssetItem::AddUnder(engine::ObjectPtr<engine::GameObject> parent) {
    if (!m_prefab) {
        throw engine::ArgumentException("No UI template loaded for " + FullPath() + ".", "prefab");
    }
    const auto prefab = m_prefab.As<engine::Prefab>();
    if (!prefab) {
        throw engine::InvalidCastException("The asset " + FullPath() +
                                           " is not an object template.");
    }
    auto copy = ui::UITools::AddChild(std::move(parent), prefab);
    copy->SetName(prefab->GetName());
    return copy;
}

} // namespace Common
