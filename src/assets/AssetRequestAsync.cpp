/*
 * Starts the read in StartLoad, then polls it from Update without blocking, ending in either
 * OnLoadFailed or OnSucceed.
 */
#include "src/assets/AssetRequestAsync.h"

#include "src/assets/BundleLoader.h"

namespace Common {

void AssetRequestAsync::StartLoad() {
    const std::string url = BundleLoader::GetAssetBundlePath(KeyPath());
    // Decided when the read starts, so both failure paths in Update report the source that was
    // actually read.
    m_fromPersistentCopy = url == BundleLoader::GetAssetBundlePersistUrl(KeyPath());
    m_request = net::HttpRequest::Get(url);
    m_request->Send();
}

void AssetRequestAsync::Update() {
    if (m_state != eAssetRequestState::Loading || !m_request || !m_request->IsDone()) {
        return;
    }
    if (m_request->Result() != net::RequestResult::Success) {
        OnLoadFailed(m_request->Error(), m_fromPersistentCopy);
        return;
    }
    std::string error;
    auto bundle = engine::AssetBundle::TryLoadFromMemory(m_request->Data(), KeyPath(), error);
    if (!bundle) {
        OnLoadFailed(error, m_fromPersistentCopy);
        return;
    }
    // Emptied before OnSucceed, so a Dispose reached from there finds no request left.
    m_request.reset();
    OnSucceed(std::move(bundle));
}

void AssetRequestAsync::Dispose() {
    AssetRequest::Dispose();
    m_request.reset();
}

} // namespace Common
