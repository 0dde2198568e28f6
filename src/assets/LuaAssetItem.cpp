/*
 * Fills a name-to-text map from one synchronous all-assets load and serves lookups from it,
 * without the base class's arrival step.
 */
#include "src/assets/LuaAssetItem.h"

#include "platform/base/Errors.h"

namespace Common {

LuaAssetItem::LuaAssetItem(std::string name) : Name(std::move(name)) {}

std::string LuaAssetItem::FullPath() const {
    return "lua/" + Name + ".lua";
}

void LuaAssetItem::Load(std::function<void()> callback) {
    const std::shared_ptr<package::AllAssetsHandle> handle = LoadAllSync<engine::TextAsset>();
    // The base hook class answers null, so a hook that does not override LoadAllSync ends here.
    if (!handle) {
        throw engine::NullReferenceException("The package hook gave no handle for " + FullPath() +
                                             ".");
    }
    for (const engine::ObjectPtr<engine::Object>& asset : handle->AllAssetObjects()) {
        auto text = asset.As<engine::TextAsset>();
        if (text) {
            DicTextAsset.insert_or_assign(text->GetName(), text);
        }
    }
    if (callback) {
        callback();
    }
}

engine::ObjectPtr<engine::TextAsset> LuaAssetItem::GetTextAsset(std::string_view luaName) const {
    // NameHash and std::equal_to<> are transparent, so the view is looked up without building a
    // std::string.
    const auto found = DicTextAsset.find(luaName);
    return found == DicTextAsset.end() ? nullptr : found->second;
}

} // namespace Common
