// The bundle loader (a CSingleton service): whole-bundle loads keyed by the lower-cased bundle
// path, shared and counted by holders, and the static path operations that turn a bundle path
// into a file path or URL of the persistent or in-package copy. The game logic loads and
// releases bundles and calls Update once per frame; the launcher, the downloader and the bundle
// requests use the path operations. Main thread only (the path operations share one builder).
#pragma once

#include "src/assets/AssetRequest.h"
#include "src/foundation/CSingleton.h"

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Common {

class BundleLoader : public UnityGMClient::Network::Utility::CSingleton<BundleLoader>,
                     public AssetRequest::IHandler {
public:
    // ---- bundle requests (BundleLoaderRequests.cpp) ----

    // Asks for the bundle at path (compared lower-cased): an existing request gains a holder,
    // keeping its kind and ask-retry flag; otherwise a new one is made (asynchronous when
    // `async` or local-asset mode is on) and started. The callback receives the request on
    // success and none on failure or cancellation: at once when the success is already there,
    // else in a later Update. Every call is matched by one DeleteAssetBundle once the holder is
    // done, except when the callback received none. Bundle paths are ASCII (lower-casing is
    // ASCII only): any other path throws engine::ArgumentException before anything changes.
    std::shared_ptr<AssetRequest> LoadAssetBundle(std::string_view path,
                                                  AssetRequest::FinishHandle callback, bool async,
                                                  bool askRetryOnFail);
    // Lets one holder go; the last one unloads the bundle with every object loaded from it (a
    // completion still pending is delivered as a cancellation) and the path leaves the cache.
    // A path names requests, not holds: while an older request of the path that left the cache
    // (failed or cancelled) is still held, the release goes to it, so that it never takes a
    // newer request's hold. Holders that may release after their request left the cache give
    // the hold back through the request instead.
    void DeleteAssetBundle(std::string_view path);
    // Lets go of one hold of exactly this request (as LoadAssetBundle returned it), whether or
    // not it is still the path's request. None, or a request without holds, does nothing.
    void DeleteAssetBundle(const std::shared_ptr<AssetRequest>& request);
    // The per-frame step: steps the pending requests and delivers the queued completions,
    // including those queued by the callbacks it runs. The loader's user calls it every frame.
    void Update();

    // The request held under path (compared lower-cased); none when there is none.
    std::shared_ptr<AssetRequest> Find(std::string_view path);

    // AssetRequest::IHandler, for the requests only.
    void OnLoadedComplete(AssetRequest& request) override;
    void OnLoadedFailed(AssetRequest& request) override;
    void OnCancelled(AssetRequest& request) override;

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
    // Whether a bundle path stays inside the bundle folder wherever it is joined: no ".." step,
    // no NUL, backslash or URL escape, query or fragment character. Requests for other paths
    // fail without being read.
    static bool IsInsideBundleFolder(std::string_view path) noexcept;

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

    // Lower-cases path into m_key (reused, so that asks for held paths allocate nothing).
    const std::string& KeyOf(std::string_view path);
    bool IsPending(const AssetRequest& request) const;
    void RemovePending(const AssetRequest& request);
    bool IsQueued(const AssetRequest& request) const;
    // Out of the cache, when it is the path's request there.
    void LeaveCache(const AssetRequest& request);
    // Out of the cache and kept among the retired requests.
    void Retire(AssetRequest& request);
    void ForgetRetired(const AssetRequest& request);
    void Release(const std::shared_ptr<AssetRequest>& request);

    struct KeyHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view key) const noexcept {
            return std::hash<std::string_view>{}(key);
        }
    };
    // Every request that holders may still use, by lower-cased path.
    std::unordered_map<std::string, std::shared_ptr<AssetRequest>, KeyHash, std::equal_to<>>
        m_cacheRequests;
    // Every request whose completion has not been delivered, in creation order; stepped every
    // frame. By request rather than by path: an older request of a path and a newer one may both
    // be pending, and each keeps its own completion.
    std::vector<std::shared_ptr<AssetRequest>> m_updateRequests;
    // The requests whose completion is queued, in queue order.
    std::vector<std::shared_ptr<AssetRequest>> m_completeRequests;
    // Requests that left the cache (failed or cancelled) while holders may still release them
    // by path, oldest first: until their holders are told none, or, for a loaded request
    // cancelled after its delivery, until its last release.
    std::vector<std::shared_ptr<AssetRequest>> m_retiredRequests;
    std::string m_key;
};

} // namespace Common
