/*
 * Opens bundles from the streaming assets folder on first use and keeps them in one map by bundle
 * name. Both LoadBundle forms go through BundleFor, while UnLoad and Clear close bundles and
 * remove their entries.
 */
#include "src/assets/LoadLocalBundle.h"

#include "platform/engine/Application.h"

namespace Common {

LoadLocalBundle::LoadLocalBundle()
    : resPath(engine::Application::StreamingAssetsPath() + "/initprefabs/") {}

std::string LoadLocalBundle::StreamingFile(const std::string& folder,
                                           const std::string& bundleName) {
    return engine::Application::StreamingAssetsPath() + folder + bundleName;
}

engine::ObjectPtr<engine::AssetBundle> LoadLocalBundle::BundleFor(const std::string& file,
                                                                  const std::string& bundleName) {
    // The name alone decides: when it is already kept, the file path is ignored, even if it points
    // to another folder.
    auto kept = dicBundles.find(bundleName);
    if (kept == dicBundles.end()) {
        // A file that does not open is logged by the engine once and remembered as missing.
        kept = dicBundles.emplace(bundleName, engine::AssetBundle::LoadFromFile(file)).first;
    }
    return kept->second;
}

void LoadLocalBundle::UnLoad(const std::string& bundleName, bool unloadAllLoadedObjects) {
    const auto kept = dicBundles.find(bundleName);
    if (kept == dicBundles.end()) {
        return;
    }
    if (kept->second) {
        kept->second->Unload(unloadAllLoadedObjects);
    }
    // A null entry is erased too, so the next load of that name tries to open its file again.
    dicBundles.erase(kept);
}

void LoadLocalBundle::Clear(bool unloadAllLoadedObjects) {
    for (auto& [name, bundle] : dicBundles) {
        if (bundle) {
            bundle->Unload(unloadAllLoadedObjects);
        }
    }
    dicBundles.clear();
}

} // namespace Common
