// The bundle loader's requests: the cache of shared requests by lower-cased path, the pending
// requests stepped every frame and the queue of completions delivered by the per-frame step.
#include "platform/base/Errors.h"
#include "platform/base/StringTools.h"
#include "src/assets/AssetRequestAsync.h"
#include "src/assets/AssetRequestSync.h"
#include "src/assets/BundleLoader.h"
#include "src/foundation/GameDefineAot.h"

#include <algorithm>

namespace Common {

const std::string& BundleLoader::KeyOf(std::string_view path) {
    m_key.clear();
    for (char c : path) {
        m_key.push_back(base::ToLowerAscii(c));
    }
    return m_key;
}

bool BundleLoader::IsPending(const AssetRequest& request) const {
    return std::any_of(m_updateRequests.begin(), m_updateRequests.end(),
                       [&](const auto& pending) { return pending.get() == &request; });
}

void BundleLoader::RemovePending(const AssetRequest& request) {
    const auto found = std::find_if(m_updateRequests.begin(), m_updateRequests.end(),
                                    [&](const auto& pending) { return pending.get() == &request; });
    if (found != m_updateRequests.end()) {
        m_updateRequests.erase(found);
    }
}

bool BundleLoader::IsQueued(const AssetRequest& request) const {
    return std::any_of(m_completeRequests.begin(), m_completeRequests.end(),
                       [&](const auto& queued) { return queued.get() == &request; });
}

void BundleLoader::LeaveCache(const AssetRequest& request) {
    // Only this request leaves the cache: a newer one of the same path stays.
    const auto cached = m_cacheRequests.find(request.KeyPath());
    if (cached != m_cacheRequests.end() && cached->second.get() == &request) {
        m_cacheRequests.erase(cached);
    }
}

void BundleLoader::Retire(AssetRequest& request) {
    LeaveCache(request);
    if (std::none_of(m_retiredRequests.begin(), m_retiredRequests.end(),
                     [&](const auto& retired) { return retired.get() == &request; })) {
        m_retiredRequests.push_back(request.shared_from_this());
    }
}

void BundleLoader::ForgetRetired(const AssetRequest& request) {
    std::erase_if(m_retiredRequests,
                  [&](const auto& retired) { return retired.get() == &request; });
}

std::shared_ptr<AssetRequest> BundleLoader::LoadAssetBundle(std::string_view path,
                                                            AssetRequest::FinishHandle callback,
                                                            bool async, bool askRetryOnFail) {
    if (!base::IsAscii(path)) {
        throw engine::ArgumentException(
            "Bundle paths are ASCII, refused: \"" + base::ForLog(path) + "\"", "path");
    }
    const std::string& key = KeyOf(path);
    std::shared_ptr<AssetRequest> request;
    if (const auto cached = m_cacheRequests.find(key); cached != m_cacheRequests.end()) {
        request = cached->second;
    } else {
        if (async || GameDefineAot::AssetLoadFromLocal) {
            request = std::make_shared<AssetRequestAsync>(key, *this, askRetryOnFail);
        } else {
            request = std::make_shared<AssetRequestSync>(key, *this, askRetryOnFail);
        }
        m_cacheRequests.emplace(key, request);
        m_updateRequests.push_back(request);
        request->TryToRequest();
    }
    ++request->RefCount;
    request->RegisterFinishHandle(std::move(callback));
    return request;
}

void BundleLoader::DeleteAssetBundle(std::string_view path) {
    const std::string& key = KeyOf(path);
    const auto retired =
        std::find_if(m_retiredRequests.begin(), m_retiredRequests.end(), [&](const auto& request) {
            return request->RefCount > 0 && request->KeyPath() == key;
        });
    if (retired != m_retiredRequests.end()) {
        Release(*retired);
        return;
    }
    if (const auto cached = m_cacheRequests.find(key); cached != m_cacheRequests.end()) {
        Release(cached->second);
    }
}

void BundleLoader::DeleteAssetBundle(const std::shared_ptr<AssetRequest>& request) {
    if (request) {
        Release(request);
    }
}

void BundleLoader::Release(const std::shared_ptr<AssetRequest>& held) {
    const std::shared_ptr<AssetRequest> request = held; // the caller's may be a slot erased here
    if (request->RefCount <= 0 || --request->RefCount > 0) {
        return;
    }
    // A failure or cancellation already queued is told as it is; anything else still pending,
    // a queued success too, is told as a cancellation.
    const bool endQueued =
        IsQueued(*request) && request->State() != eAssetRequestState::LoadedSucceed;
    LeaveCache(*request);
    ForgetRetired(*request);
    request->MarkReleased();
    request->Dispose();
    if (IsPending(*request) && !endQueued) {
        request->Cancel();
    }
}

std::shared_ptr<AssetRequest> BundleLoader::Find(std::string_view path) {
    const auto cached = m_cacheRequests.find(KeyOf(path));
    return cached == m_cacheRequests.end() ? nullptr : cached->second;
}

void BundleLoader::OnLoadedComplete(AssetRequest& request) {
    m_completeRequests.push_back(request.shared_from_this());
}

void BundleLoader::OnLoadedFailed(AssetRequest& request) {
    Retire(request);
    m_completeRequests.push_back(request.shared_from_this());
}

void BundleLoader::OnCancelled(AssetRequest& request) {
    if (request.RefCount > 0) {
        Retire(request);
    } else {
        LeaveCache(request);
    }
    if (IsPending(request) && !IsQueued(request)) {
        m_completeRequests.push_back(request.shared_from_this());
    }
}

void BundleLoader::Update() {
    // By position: a request's step may report to the loader, which queues its completion (and
    // may drop it from the cache) but never changes this list.
    for (std::size_t i = 0; i < m_updateRequests.size(); ++i) {
        const std::shared_ptr<AssetRequest> request = m_updateRequests[i];
        request->Update();
    }
    // Completions queued by the callbacks themselves are served in this step too.
    for (std::size_t i = 0; i < m_completeRequests.size(); ++i) {
        const std::shared_ptr<AssetRequest> request = m_completeRequests[i];
        if (!IsPending(*request)) {
            continue; // delivered already
        }
        RemovePending(*request);
        const bool toldNone = request->State() != eAssetRequestState::LoadedSucceed;
        request->InvokeFinisheHandle();
        if (toldNone) {
            // Its holders hold nothing now: nothing may stay open for them.
            ForgetRetired(*request);
            request->Dispose();
        }
    }
    m_completeRequests.clear();
}

} // namespace Common
