// The local bundles: bundles that ship in the application package's folder "/initprefabs/",
// each opened once on first use and kept open under its name until unloaded. A service singleton
// for the game logic. Main thread only.
#pragma once

#include "platform/engine/AssetBundle.h"
#include "platform/engine/ObjectPtr.h"
#include "src/foundation/CSingleton.h"

#include <string>
#include <unordered_map>

namespace Common {

class LoadLocalBundle : public UnityGMClient::Network::Utility::CSingleton<LoadLocalBundle> {
public:
    // The open bundles by bundle name. A name whose file did not open is kept with a missing
    // bundle: its loads give none without opening again, and UnLoad forgets it.
    std::unordered_map<std::string, engine::ObjectPtr<engine::AssetBundle>> dicBundles;
    // The streaming assets folder followed by "/initprefabs/", fixed when the cache is made.
    const std::string resPath;

    // The asset assetName of type T from the bundle file resPath + bundleName (opened on first
    // use); none when the bundle did not open or has no such asset.
    template <class T>
    engine::ObjectPtr<T> LoadBundle(const std::string& bundleName, const std::string& assetName) {
        return LoadTyped<T>(BundleFor(resPath + bundleName, bundleName), assetName);
    }
    // The same from the file streaming assets folder + folder + bundleName (joined as they
    // stand), kept under bundleName alone: a bundle already kept under that name is used.
    template <class T>
    engine::ObjectPtr<T> LoadBundle(const std::string& folder, const std::string& bundleName,
                                    const std::string& assetName) {
        return LoadTyped<T>(BundleFor(StreamingFile(folder, bundleName), bundleName), assetName);
    }

    // Unloads the bundle kept under bundleName (with every object loaded from it when
    // unloadAllLoadedObjects) and forgets it; nothing when none is kept.
    void UnLoad(const std::string& bundleName, bool unloadAllLoadedObjects);
    // Unloads every kept bundle with the flag, then forgets them all.
    void Clear(bool unloadAllLoadedObjects);

private:
    friend class UnityGMClient::Network::Utility::CSingleton<LoadLocalBundle>;
    LoadLocalBundle();

    static std::string StreamingFile(const std::string& folder, const std::string& bundleName);
    // The bundle kept under bundleName, opening `file` when the name is not kept yet; none when
    // it did not open.
    engine::ObjectPtr<engine::AssetBundle> BundleFor(const std::string& file,
                                                     const std::string& bundleName);
    // By name and type: an asset of another type with the same name does not hide it.
    template <class T>
    static engine::ObjectPtr<T> LoadTyped(const engine::ObjectPtr<engine::AssetBundle>& bundle,
                                          const std::string& assetName) {
        return bundle ? bundle->template LoadAsset<T>(assetName) : nullptr;
    }
};

} // namespace Common
