#include "src/assets/AssetRequest.h"

#include "platform/base/Errors.h"
#include "platform/engine/Log.h"
#include "platform/engine/TypeName.h"
#include "platform/io/File.h"
#include "platform/ui/Localization.h"
#include "src/assets/BundleDownloader.h"
#include "src/assets/BundleLoader.h"
#include "src/foundation/CompositeFormat.h"
#include "src/foundation/GameConfig.h"

#include <exception>
#include <fmt/format.h>
#include <typeinfo>

namespace Common {

std::string_view ToString(eAssetRequestState state) noexcept {
    switch (state) {
    case eAssetRequestState::None:
        return "None";
    case eAssetRequestState::Loading:
        return "Loading";
    case eAssetRequestState::Downloading:
        return "Downloading";
    case eAssetRequestState::LoadedSucceed:
        return "LoadedSucceed";
    case eAssetRequestState::Failed:
        return "Failed";
    case eAssetRequestState::Cancel:
        return "Cancel";
    case eAssetRequestState::Dispose:
        return "Dispose";
    }
    static thread_local std::string number;
    number = std::to_string(static_cast<std::int32_t>(state));
    return number;
}

AssetRequest::AssetRequest(std::string keyPath, IHandler& handler, bool askRetryOnFailed)
    : m_handler(handler), m_askRetryOnFailed(askRetryOnFailed), m_keyPath(std::move(keyPath)) {}

AssetRequest::~AssetRequest() {
    if (m_bundle) {
        m_bundle->Unload(true);
    }
}

void AssetRequest::Update() {}

void AssetRequest::Dispose() {
    if (m_bundle) {
        m_bundle->Unload(true);
        m_bundle = nullptr;
    }
    m_state = eAssetRequestState::Dispose;
}

engine::ObjectPtr<engine::Object> AssetRequest::Load(std::string_view name) {
    return m_bundle ? m_bundle->LoadAsset(name) : nullptr;
}

std::vector<engine::ObjectPtr<engine::Object>> AssetRequest::LoadAll() {
    return m_bundle ? m_bundle->LoadAllAssets() : std::vector<engine::ObjectPtr<engine::Object>>{};
}

void AssetRequest::Cancel() {
    m_state = eAssetRequestState::Cancel;
    m_handler.OnCancelled(*this);
}

void AssetRequest::RegisterFinishHandle(FinishHandle callback) {
    if (callback) {
        m_finishHandle.push_back(std::move(callback));
    }
    if (m_state == eAssetRequestState::LoadedSucceed) {
        InvokeFinisheHandle();
    }
}

void AssetRequest::InvokeFinisheHandle() {
    if (m_finishHandle.empty()) {
        return;
    }
    std::shared_ptr<AssetRequest> result;
    if (m_state == eAssetRequestState::LoadedSucceed) {
        result = shared_from_this();
    } else if (m_state == eAssetRequestState::Cancel) {
        engine::Log::Info(
            fmt::format("Load Asset url:{0} cancel, state:{1}", m_keyPath, ToString(m_state)));
    } else {
        engine::Log::Info(
            fmt::format("AssetRequest url:{0} fail, state:{1}", m_keyPath, ToString(m_state)));
    }
    // Taken out first: a callback may ask for this path again and so register anew. The usual
    // single callback is moved alone, which keeps the list's room for the next one.
    std::vector<FinishHandle> several;
    FinishHandle single;
    if (m_finishHandle.size() == 1) {
        single = std::move(m_finishHandle.front());
        m_finishHandle.clear();
    } else {
        several.swap(m_finishHandle);
    }
    const std::shared_ptr<AssetRequest> keepAlive = shared_from_this();
    const auto invoke = [&](const FinishHandle& callback) {
        try {
            callback(result);
            return true;
        } catch (const std::exception& error) {
            engine::Log::Error(fmt::format("Invoke finish handle error, path: {0}, messenge: {1}, "
                                           "stack: {2}",
                                           m_keyPath, error.what(),
                                           engine::TypeName(typeid(error))));
        } catch (...) {
            engine::Log::Error(fmt::format("Invoke finish handle error, path: {0}, messenge: {1}, "
                                           "stack: {2}",
                                           m_keyPath, "unknown error", "unknown"));
        }
        return false;
    };
    if (single) {
        invoke(single);
        return;
    }
    for (const FinishHandle& callback : several) {
        if (!invoke(callback)) {
            break;
        }
    }
}

void AssetRequest::TryToRequest() {
    m_retryDownloadCount = 0;
    if (!BundleLoader::IsInsideBundleFolder(m_keyPath)) {
        engine::Log::Error("Refused bundle path outside the bundle folder: " + m_keyPath);
        End();
        return;
    }
    if (GameConfig::HotPatching() && NeedsDownload(m_keyPath)) {
        Download();
        return;
    }
    StartStep();
}

void AssetRequest::Download() {
    m_state = eAssetRequestState::Downloading;
    try {
        StartDownload(m_keyPath, [weak = weak_from_this()](bool succeed, const std::string&) {
            if (const auto self = weak.lock()) {
                self->OnDownloadFinished(succeed);
            }
        });
    } catch (const std::exception& error) {
        // A download that cannot even be asked for (no resource server configured, say) is a
        // failed attempt: the request still ends and its holders are told.
        engine::Log::Error(
            fmt::format("On-demand download of {0} not started: {1}", m_keyPath, error.what()));
        OnDownloadFinished(false);
    }
}

void AssetRequest::StartStep() {
    Dispose();
    m_state = eAssetRequestState::Loading;
    StartLoad();
}

void AssetRequest::OnDownloadFinished(bool succeed) {
    // A download that ends after the last holder let go, or for an attempt already given up,
    // changes nothing.
    if (m_released || m_state != eAssetRequestState::Downloading) {
        return;
    }
    if (succeed) {
        StartStep();
    } else {
        TryToDownload();
    }
}

void AssetRequest::OnSucceed(engine::ObjectPtr<engine::AssetBundle> bundle) {
    m_bundle = std::move(bundle);
    m_state = eAssetRequestState::LoadedSucceed;
    m_handler.OnLoadedComplete(*this);
}

void AssetRequest::OnLoadFailed(std::string_view error, bool fromPersistentCopy) {
    engine::Log::Info(
        fmt::format("Load asset failed, asset: {0}, exception: {1}", m_keyPath, error));
    if (fromPersistentCopy) {
        // A persistent copy that does not open must not be taken for a good one by later loads.
        bool deleted = false;
        try {
            io::File::Delete(BundleLoader::GetAssetBundlePersistPath(m_keyPath));
            deleted = true;
        } catch (const std::exception& deleteError) {
            engine::Log::Warning(std::string("Cannot delete the damaged bundle: ") +
                                 deleteError.what());
        }
        try {
            if (deleted)
                Common::BundleDownloader::Singleton().OnStoredBundleDeleted(m_keyPath);
        } catch (const std::exception& bookError) {
            engine::Log::Warning(
                std::string("Cannot book the damaged bundle for fetching again: ") +
                bookError.what());
        }
    }
    TryToDownload();
}

void AssetRequest::TryToDownload() {
    const bool hotPatching = GameConfig::HotPatching();
    if (hotPatching && m_retryDownloadCount < RetryLimit) {
        // Counted and logged before the ask: a download that fails at once (or cannot even
        // start) runs the next retry inside it, which must neither retry forever nor log the
        // counts after the final failure line.
        const std::int32_t count = ++m_retryDownloadCount;
        engine::Log::Info(fmt::format("Retry count: {0}", count));
        Download();
        return;
    }
    if (hotPatching && m_askRetryOnFailed) {
        // Nothing in the system shows or answers the question, so it counts as declined: the
        // prompt is logged for whoever watches, and the holders are told of the failure.
        const std::string prompt = ui::Localization::Get("资源加载失败，是否重新加载？资源名：{0}");
        try {
            engine::Log::Warning(
                foundation::FormatComposite(prompt, fmt::make_format_args(m_keyPath)));
        } catch (const engine::FormatException&) {
            engine::Log::Warning(prompt); // a translation with broken placeholders
        }
    }
    Fail();
}

void AssetRequest::Fail() {
    engine::Log::Info(fmt::format(
        "Failed to download, hot patching: {0}, retry count: {1}, max retry count: {2}",
        GameConfig::HotPatching() ? "True" : "False", m_retryDownloadCount, RetryLimit));
    End();
}

void AssetRequest::End() {
    m_state = eAssetRequestState::Failed;
    m_handler.OnLoadedFailed(*this);
    Dispose();
}

} // namespace Common
