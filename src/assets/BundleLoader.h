// The bundle loader (a CSingleton service): whole-bundle loads keyed by the lower-cased bundle
// path, and the static path operations that turn a bundle path into a file path or URL of the
// persistent or in-package copy. The launcher, the downloader and the bundle requests use the
// path operations; they are main-thread only (they share one text builder).
#pragma once

#include "src/foundation/CSingleton.h"

#include <string>
#include <string_view>

namespace Common {

class BundleLoader : public UnityGMClient::Network::Utility::CSingleton<BundleLoader> {
public:
    // ---- paths (BundleLoaderPaths.cpp) ----
    // `path` is a relative path under the bundle folder, used unchanged (no case change, no
    // trimming, no separator change); an empty path gives the folder followed by "/".

    // The persistent data folder, "/", path.
    static std::string GetAssetBundlePersistPath(std::string_view path);
    // "file:///", the persistent data folder, "/", path.
    static std::string GetAssetBundlePersistUrl(std::string_view path);
    // The streaming assets folder, "/", path.
    static std::string GetAssetBundleStreamingPath(std::string_view path);
    // "jar:file://", the application package path, "!/assets/", path.
    static std::string GetAssetBundleStreamingUrl(std::string_view path);
    // The file a bundle is opened from at once: the persistent path when hot patching is on and
    // the persistent copy is present, else the streaming path.
    static std::string GetAssetPathBySyncLoad(std::string_view path);
    // The URL a bundle or file is read from through the HTTP client; the first rule that applies:
    // local-asset mode: persistent URL when present, else in-package URL; hot patching off:
    // in-package URL; logged in: persistent URL (not tested for presence); otherwise persistent
    // URL when present, else in-package URL.
    static std::string GetAssetBundlePath(std::string_view path);

private:
    friend class UnityGMClient::Network::Utility::CSingleton<BundleLoader>;
    BundleLoader() = default;

    // Whether a regular file exists at the persistent path; leaves that path in s_getPathResult.
    static bool IsPersistPresent(std::string_view path);
    static void BuildPersistPath(std::string_view path);
    static void BuildPersistUrl(std::string_view path);
    static void BuildStreamingPath(std::string_view path);
    static void BuildStreamingUrl(std::string_view path);

    // Every path operation builds its result here (emptied first), then returns a copy, so a
    // steady stream of calls reuses one buffer and allocates only the results.
    static inline std::string s_getPathResult;
};

} // namespace Common
