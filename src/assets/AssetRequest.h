// One whole-bundle load, shared by everyone who asks the bundle loader for its path and counted
// by holders. A request opens its bundle from a file at once (AssetRequestSync) or reads it into
// memory first (AssetRequestAsync); with hot patching on it fetches a bundle that is still to be
// downloaded first and retries a failed load through an on-demand download. It reports to its
// handler (the loader), which delivers the outcome to the callbacks. Main thread only.
#pragma once

#include "platform/engine/AssetBundle.h"
#include "platform/engine/ObjectPtr.h"
#include "src/assets/eAssetRequestState.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Common {

class AssetRequest : public std::enable_shared_from_this<AssetRequest> {
public:
    // Told by the request of its outcome; the bundle loader.
    class IHandler {
    public:
        virtual void OnLoadedComplete(AssetRequest& request) = 0;
        virtual void OnLoadedFailed(AssetRequest& request) = 0;
        virtual void OnCancelled(AssetRequest& request) = 0;

    protected:
        ~IHandler() = default;
    };

    // Receives the request on success, none on failure or cancellation.
    using FinishHandle = std::function<void(const std::shared_ptr<AssetRequest>& request)>;

    // On-demand download retries allowed after the first attempt (default 3).
    static inline std::int32_t RetryLimit = 3;
    // Holders: +1 at every LoadAssetBundle of the path, -1 at every DeleteAssetBundle.
    std::int32_t RefCount = 0;

    virtual ~AssetRequest();
    AssetRequest(const AssetRequest&) = delete;
    AssetRequest& operator=(const AssetRequest&) = delete;

protected:
    virtual void StartLoad() = 0;

public:
    // The request's per-frame step, run by the loader's while the completion is pending.
    virtual void Update();
    // Unloads the open bundle with every object loaded from it and forgets it; state Dispose.
    virtual void Dispose();

    // The lower-cased bundle path: the request's key.
    const std::string& KeyPath() const noexcept { return m_keyPath; }
    // The open bundle; none before the load, after a failure and after Dispose.
    const engine::ObjectPtr<engine::AssetBundle>& Bundle() const noexcept { return m_bundle; }
    eAssetRequestState State() const noexcept { return m_state; }

    // The open bundle's loads; none (an empty, done request for LoadAsync) when no bundle is open.
    engine::ObjectPtr<engine::Object> Load(std::string_view name);
    template <class T> engine::ObjectPtr<T> Load(std::string_view name) {
        return m_bundle ? m_bundle->LoadAsset<T>(name) : nullptr;
    }
    std::vector<engine::ObjectPtr<engine::Object>> LoadAll();
    template <class T> std::vector<engine::ObjectPtr<T>> LoadAll() {
        return m_bundle ? m_bundle->LoadAllAssets<T>() : std::vector<engine::ObjectPtr<T>>{};
    }
    template <class T> engine::AssetBundleRequest LoadAsync(std::string name) {
        return m_bundle ? m_bundle->LoadAssetAsync<T>(std::move(name))
                        : engine::AssetBundleRequest{};
    }

    // Stops the request for good: state Cancel, its work in flight is ignored when it ends, and
    // the loader lets it go as it does a failure (out of the cache, so that a later ask makes a
    // new request; holders still waiting are told none at the next per-frame step).
    void Cancel();

    // Adds the callback (an empty one adds nothing); a success already there is delivered at once.
    void RegisterFinishHandle(FinishHandle callback);
    // Delivers to the waiting callbacks, in the order registered, then forgets them. An error of
    // a callback is logged and ends the delivery: the callbacks after it are not called.
    void InvokeFinisheHandle();
    // Starts the request afresh: the download first when the bundle is still to be fetched (hot
    // patching on), else the load.
    void TryToRequest();

    // The loader's mark that the last holder has let go: an on-demand download that ends later
    // is ignored, so nothing loads or reports for a request nobody holds.
    void MarkReleased() noexcept { m_released = true; }

protected:
    AssetRequest(std::string keyPath, IHandler& handler, bool askRetryOnFailed);

    // The load's end: success (the bundle is kept) or a failed attempt, retried while allowed.
    void OnSucceed(engine::ObjectPtr<engine::AssetBundle> bundle);
    // A failed open or read of `source`: logged, a damaged persistent copy deleted, retried.
    void OnLoadFailed(std::string_view error, bool fromPersistentCopy);

    eAssetRequestState m_state = eAssetRequestState::None;

private:
    void StartStep();
    void TryToDownload();
    void Download();
    void OnDownloadFinished(bool succeed);
    void Fail();
    // Failed, told to the handler, disposed.
    void End();

    // The downloader's side (AssetRequestDownloads.cpp).
    static bool NeedsDownload(const std::string& keyPath);
    static void StartDownload(const std::string& keyPath,
                              std::function<void(bool succeed, const std::string& error)> done);

    std::vector<FinishHandle> m_finishHandle;
    std::int32_t m_retryDownloadCount = 0;
    IHandler& m_handler;
    bool m_askRetryOnFailed;
    bool m_released = false;
    std::string m_keyPath;
    engine::ObjectPtr<engine::AssetBundle> m_bundle;
};

} // namespace Common
