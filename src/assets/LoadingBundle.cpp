#include "src/assets/LoadingBundle.h"

#include "platform/base/Errors.h"
#include "platform/base/StringTools.h"
#include "platform/engine/Log.h"
#include "src/assets/YooAssetLoadAot.h"

namespace Common {
namespace {

UYooAsset::YooAssetLoadAot& Hook() {
    const auto& hook = UYooAsset::YooAssetLoadAot::Single();
    if (!hook) {
        throw engine::NullReferenceException(
            "No package hook: set YooAssetLoadAot::Single before loading asset items.");
    }
    return *hook;
}

} // namespace

// Lower-casing is done for ASCII only, so any other address is refused rather than asked for in
// a case its owner did not write.
std::string LoadingBundle::Address() const {
    const std::string fullPath = FullPath();
    if (!base::IsAscii(fullPath)) {
        throw engine::ArgumentException(
            "Asset addresses are ASCII, refused: \"" + base::ForLog(fullPath) + "\"", "path");
    }
    return base::ToLowerAscii(fullPath);
}

LoadingBundle::LoadingBundle() : m_self(std::make_shared<LoadingBundle*>(this)) {}

LoadingBundle::~LoadingBundle() {
    *m_self = nullptr;
    ReleaseHandle();
}

void LoadingBundle::Load(std::function<void()> callback) {
    m_finHandle = std::move(callback);
    Load();
}

void LoadingBundle::Load() {
    const std::string fullPath = FullPath();
    const std::string address = Address();
    if (packageType() == PackageType::None) {
        engine::Log::Error("PackageType can not setting " + fullPath);
    }
    UYooAsset::YooAssetLoadAot& hook = Hook();
    // The callback reaches the item through the shared slot, never through a bare pointer.
    UYooAsset::YooAssetLoadAot::AssetCallback arrival =
        [self = m_self](std::shared_ptr<package::AssetHandle> handle) {
            if (LoadingBundle* item = *self) {
                item->OnLoaded(std::move(handle));
            } else if (handle) {
                handle->Release();
            }
        };
    if (AsyncMode()) {
        hook.LoadAsync(address, packageType(), std::move(arrival), AskRetryOnFailed());
    } else {
        hook.LoadSync(address, packageType(), std::move(arrival), AskRetryOnFailed());
    }
}

std::shared_ptr<package::AllAssetsHandle> LoadingBundle::LoadAll(package::AssetFilter filter) {
    return Hook().LoadAllSync(Address(), packageType(), filter);
}

void LoadingBundle::OnLoaded(std::shared_ptr<package::AssetHandle> handle) {
    // One handle per item: a second load's arrival gives the earlier handle back first.
    if (assetHandle && assetHandle != handle) {
        assetHandle->Release();
    }
    assetHandle = std::move(handle);
    if (m_deleteOnLoad) {
        ReleaseHandle();
        Dispose();
        return;
    }
    m_isLoadComplete = true;
    if (assetHandle) {
        OnLoadedComplete(*assetHandle);
    }
    if (m_finHandle) {
        // A copy: the owner's callback may destroy and delete this item.
        const std::function<void()> finished = m_finHandle;
        finished();
    }
}

void LoadingBundle::ReleaseHandle() {
    if (assetHandle) {
        // Forgotten before the release runs, so that a release that reaches back here finds none.
        const std::shared_ptr<package::AssetHandle> handle = std::move(assetHandle);
        assetHandle.reset();
        handle->Release();
    }
}

void LoadingBundle::Release() {
    ReleaseHandle();
}

void LoadingBundle::Destroy() {
    if (m_isLoadComplete) {
        ReleaseHandle();
        Dispose();
    } else {
        m_deleteOnLoad = true;
    }
}

} // namespace Common
