/*
 * Keeps the installed hook in one static shared pointer and gives each virtual load an empty
 * default, so a derived hook overrides what it is to serve.
 */
#include "src/assets/YooAssetLoadAot.h"

namespace UYooAsset {

const std::shared_ptr<YooAssetLoadAot>& YooAssetLoadAot::Single() noexcept {
    return s_single;
}

// Storing null uninstalls the hook, and asset items then throw when they load.
void YooAssetLoadAot::Single(std::shared_ptr<YooAssetLoadAot> value) {
    s_single = std::move(value);
}

// The callback is dropped uncalled.
void YooAssetLoadAot::LoadAsync(const std::string&, Common::PackageType, AssetCallback, bool) {}

void YooAssetLoadAot::LoadSync(const std::string&, Common::PackageType, AssetCallback, bool) {}

void YooAssetLoadAot::LoadSceneAsync(const std::string&, Common::PackageType, SceneCallback, bool) {
}

std::shared_ptr<package::AllAssetsHandle>
YooAssetLoadAot::LoadAllSync(const std::string&, Common::PackageType, package::AssetFilter) {
    return nullptr;
}

void YooAssetLoadAot::UnloadAllAssets(const std::string&) {}

} // namespace UYooAsset
