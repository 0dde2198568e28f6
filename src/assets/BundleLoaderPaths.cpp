// The path operations of BundleLoader. The three folders come from the platform unchanged; the
// copy choice reads the shared flags afresh at every call and remembers nothing.
#include "platform/base/StringTools.h"
#include "platform/engine/Application.h"
#include "platform/io/File.h"
#include "platform/io/PackageUrl.h"
#include "src/assets/BundleLoader.h"
#include "src/foundation/GameConfig.h"
#include "src/foundation/GameDefineAot.h"

namespace Common {

void BundleLoader::BuildPersistPath(std::string_view path) {
    s_getPathResult.clear();
    s_getPathResult.append(engine::Application::PersistentDataPath()).append("/").append(path);
}

void BundleLoader::BuildPersistUrl(std::string_view path) {
    s_getPathResult.clear();
    s_getPathResult.append("file:///")
        .append(engine::Application::PersistentDataPath())
        .append("/")
        .append(path);
}

void BundleLoader::BuildStreamingPath(std::string_view path) {
    s_getPathResult.clear();
    s_getPathResult.append(engine::Application::StreamingAssetsPath()).append("/").append(path);
}

void BundleLoader::BuildStreamingUrl(std::string_view path) {
    // The package's entry "assets/<path>": its folder part, then the path.
    s_getPathResult.clear();
    io::AppendJarUrl(s_getPathResult, engine::Application::PackagePath(), "assets/");
    s_getPathResult.append(path);
}

bool BundleLoader::IsPersistPresent(std::string_view path) {
    BuildPersistPath(path);
    return io::File::Exists(s_getPathResult);
}

std::string BundleLoader::GetAssetBundlePersistPath(std::string_view path) {
    BuildPersistPath(path);
    return s_getPathResult;
}

std::string BundleLoader::GetAssetBundlePersistUrl(std::string_view path) {
    BuildPersistUrl(path);
    return s_getPathResult;
}

std::string BundleLoader::GetAssetBundleStreamingPath(std::string_view path) {
    BuildStreamingPath(path);
    return s_getPathResult;
}

std::string BundleLoader::GetAssetBundleStreamingUrl(std::string_view path) {
    BuildStreamingUrl(path);
    return s_getPathResult;
}

std::string BundleLoader::GetAssetPathBySyncLoad(std::string_view path) {
    // With hot patching off the persistent copy is never looked at.
    if (GameConfig::HotPatching() && IsPersistPresent(path)) {
        return s_getPathResult; // the persistent path the test just built
    }
    BuildStreamingPath(path);
    return s_getPathResult;
}

bool BundleLoader::IsInsideBundleFolder(std::string_view path) noexcept {
    // '%', '?' and '#' would change what a file or in-package URL names.
    if (path.find_first_of(std::string_view("\0\\%?#", 5)) != std::string_view::npos) {
        return false;
    }
    for (std::string_view step : base::Split(path, '/')) {
        if (step == "..") {
            return false;
        }
    }
    return true;
}

std::string BundleLoader::GetAssetBundlePath(std::string_view path) {
    if (GameDefineAot::AssetLoadFromLocal) {
        if (IsPersistPresent(path)) {
            BuildPersistUrl(path);
        } else {
            BuildStreamingUrl(path);
        }
    } else if (!GameConfig::HotPatching()) {
        BuildStreamingUrl(path);
    } else if (GameDefineAot::IsLogined || IsPersistPresent(path)) {
        // Once logged in the downloader has brought the persistent copy up to date, so the
        // file-system query is skipped.
        BuildPersistUrl(path);
    } else {
        BuildStreamingUrl(path);
    }
    return s_getPathResult;
}

} // namespace Common
