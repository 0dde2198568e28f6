/*
 * Opens the bundle and reports the outcome within StartLoad itself, so no state is kept between
 * calls.
 */
#include "src/assets/AssetRequestSync.h"

#include "src/assets/BundleLoader.h"

namespace Common {

void AssetRequestSync::StartLoad() {
    const std::string file = BundleLoader::GetAssetPathBySyncLoad(KeyPath());
    std::string error;
    auto bundle = engine::AssetBundle::TryLoadFromFile(file, error);
    if (!bundle) {
        // True when the file that failed was the persistent copy.
        OnLoadFailed(error, file == BundleLoader::GetAssetBundlePersistPath(KeyPath()));
        return;
    }
    OnSucceed(std::move(bundle));
}

} // namespace Common
