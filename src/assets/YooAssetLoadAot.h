// The package hook: the game logic derives from it over its asset-package library, stores its
// instance in Single before the first asset item loads, and the asset items ask it for their
// assets. This class answers nothing itself. Main thread only.
#pragma once

#include "platform/package/AssetHandle.h"
#include "src/assets/PackageType.h"

#include <functional>
#include <memory>
#include <string>

namespace UYooAsset {

class YooAssetLoadAot {
public:
    // Called once per load with the load's handle (never none), at once or at a later frame.
    using AssetCallback = std::function<void(std::shared_ptr<package::AssetHandle>)>;
    using SceneCallback = std::function<void(std::shared_ptr<package::SceneHandle>)>;

    YooAssetLoadAot() = default;
    virtual ~YooAssetLoadAot() = default;
    YooAssetLoadAot(const YooAssetLoadAot&) = delete;
    YooAssetLoadAot& operator=(const YooAssetLoadAot&) = delete;

    // The installed hook; none until the game logic sets one.
    static const std::shared_ptr<YooAssetLoadAot>& Single() noexcept;
    static void Single(std::shared_ptr<YooAssetLoadAot> value);

    // `path` is the asset's address, lower-cased by the caller; `askRetryOnFail` is the caller's
    // wish to be asked before a failed load is given up (the hook decides what it does with it).
    virtual void LoadAsync(const std::string& path, Common::PackageType packagePype,
                           AssetCallback callback, bool askRetryOnFail);
    virtual void LoadSync(const std::string& path, Common::PackageType packagePype,
                          AssetCallback callback, bool askRetryOnFail);
    virtual void LoadSceneAsync(const std::string& path, Common::PackageType packagePype,
                                SceneCallback callback, bool askRetryOnFail);
    // Every asset that `filter` accepts in the bundle that holds `path`, at once; none here.
    virtual std::shared_ptr<package::AllAssetsHandle> LoadAllSync(const std::string& path,
                                                                  Common::PackageType packagePype,
                                                                  package::AssetFilter filter);
    virtual void UnloadAllAssets(const std::string& package);

    // LoadAllSync for the assets of type T.
    template <class T>
    std::shared_ptr<package::AllAssetsHandle> LoadAllSync(const std::string& path,
                                                          Common::PackageType packagePype) {
        return LoadAllSync(path, packagePype, &package::IsAssetOf<T>);
    }

private:
    static inline std::shared_ptr<YooAssetLoadAot> s_single;
};

} // namespace UYooAsset
