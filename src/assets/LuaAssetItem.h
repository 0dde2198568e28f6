// The Lua item: loads every text asset of the bundle that holds "lua/<name>.lua" in one
// synchronous call and keeps them by asset name, so that each later module lookup is a map
// lookup. The Lua environment makes one for "main" when it starts; the game logic may too.
#pragma once

#include "platform/engine/ObjectPtr.h"
#include "platform/engine/assets/TextAsset.h"
#include "src/assets/LoadingBundle.h"

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace Common {

class LuaAssetItem : public LoadingBundle {
public:
    explicit LuaAssetItem(std::string name);

    // "lua/<Name>.lua".
    std::string FullPath() const override;

    // Asks the hook for all text assets of the bundle holding FullPath() lower-cased, stores each
    // under its asset name (a later one of the same name wins) and calls the callback, if any.
    // Holds no handle and leaves IsLoadComplete false: Destroy only marks the item, and the text
    // assets stay reachable until the item goes. Throws engine::NullReferenceException when no
    // hook is installed or the hook gives no handle.
    void Load(std::function<void()> callback) override;

    // The text asset stored under luaName; none when there is none.
    engine::ObjectPtr<engine::TextAsset> GetTextAsset(std::string_view luaName) const;

    std::string Name;

protected:
    // The base protocol is not used: nothing arrives through a handle.
    void OnLoadedComplete(const package::AssetHandle&) override {}
    void Dispose() override {}
    PackageType packageType() const override { return PackageType::Main; }

private:
    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const noexcept {
            return std::hash<std::string_view>{}(text);
        }
    };
    std::unordered_map<std::string, engine::ObjectPtr<engine::TextAsset>, NameHash, std::equal_to<>>
        DicTextAsset;
};

} // namespace Common
