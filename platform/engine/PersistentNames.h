// The names that parts of the system keep directly in the persistent data folder, beside the
// asset bundles that the downloader stores there under names a server sends: the preference
// store, the versioned code-bundle cache and the launcher's loading backgrounds. Their owners
// take the names from here, and the downloader refuses a bundle of any of them, so that no
// server list can overwrite another part's file.
#pragma once

#include <string>
#include <string_view>

namespace engine::persistent {

// The folder of the versioned code-bundle cache (platform/net BundleCache).
inline constexpr std::string_view kBundleCacheFolder = "BundleCache";
// The launcher's versions of its loading backgrounds.
inline constexpr std::string_view kBgVersionFile = "bgVersion.dat";
// The launcher's loading background n is kLoadingBgPrefix followed by n.
inline constexpr std::string_view kLoadingBgPrefix = "bg_loading_";

std::string LoadingBgName(int index);

// Whether a path relative to the persistent data folder names one of those files, or lies in
// one of those folders (exact, case-sensitive text, as the file system compares).
bool IsOwnedName(std::string_view path);

} // namespace engine::persistent
