/*
 * Builds the launcher's background names and recognises the paths reserved for the engine's own
 * data.
 */
#include "platform/engine/PersistentNames.h"

#include "platform/engine/PlayerPrefs.h"

namespace engine::persistent {

std::string LoadingBgName(int index) {
    return std::string(kLoadingBgPrefix) + std::to_string(index);
}

bool IsOwnedName(std::string_view path) {
    const std::string_view top = path.substr(0, path.find('/'));
    // "BundleCache/x" gives top "BundleCache" and matches; without a slash, top is the whole path.
    if (top.size() < path.size() && top == kBundleCacheFolder)
        return true;
    return path == PreferenceStore::kFileName || path == kBgVersionFile ||
           path.starts_with(kLoadingBgPrefix) || path == kBundleCacheFolder;
}

} // namespace engine::persistent
