// Base of the asset items: one asset named by an address and a package kind, asked of the package
// hook (UYooAsset::YooAssetLoadAot::Single), taken from the handle that arrives and given back
// when the owner destroys the item. The owner (the localisation texts, the Lua environment, UI
// textures, the game logic) makes an item, calls Load once with a callback, and later Destroy,
// also before the load has arrived: that load is then dropped on arrival. Main thread only.
#pragma once

#include "platform/package/AssetHandle.h"
#include "src/assets/PackageType.h"

#include <functional>
#include <memory>
#include <string>

namespace Common {

class LoadingBundle {
public:
    // An item that still holds a handle gives it back; a load still in flight is dropped when it
    // arrives (the hook's callback does not outlive the item's memory).
    virtual ~LoadingBundle();
    LoadingBundle(const LoadingBundle&) = delete;
    LoadingBundle& operator=(const LoadingBundle&) = delete;

    // The asset's address, before lower-casing.
    virtual std::string FullPath() const = 0;
    // The address the hook is asked for: FullPath() lower-cased. Throws engine::ArgumentException
    // for an address that is not ASCII (lower-casing is ASCII only).
    std::string Address() const;

protected:
    // Takes the asset from the arrived handle.
    virtual void OnLoadedComplete(const package::AssetHandle& handle) = 0;
    // Forgets the taken asset.
    virtual void Dispose() = 0;
    // Whether the hook is asked asynchronously (true).
    virtual bool AsyncMode() const { return true; }
    virtual PackageType packageType() const = 0;
    // Passed to the hook (false).
    virtual bool AskRetryOnFailed() const { return false; }

public:
    // Replaces the callback and asks the hook for FullPath() lower-cased. The callback runs once
    // the load has arrived and the asset has been taken (at once when the hook answers at once).
    // Throws engine::NullReferenceException when no hook is installed, and
    // engine::ArgumentException for an address that is not ASCII (lower-casing is ASCII only).
    virtual void Load(std::function<void()> callback);

    // Set once a load has arrived and its asset has been taken.
    bool IsLoadComplete() const noexcept { return m_isLoadComplete; }

    // Gives the handle back early; the taken asset and IsLoadComplete stay.
    void Release();
    // Loaded: gives the handle back and forgets the asset. Not loaded yet: the load in flight is
    // dropped when it arrives (its handle given back, no callback). Do not use the item after.
    void Destroy();

    // The handle of the arrived load, kept until released.
    std::shared_ptr<package::AssetHandle> assetHandle;

protected:
    LoadingBundle();

    // The hook call of Load(callback).
    void Load();
    // The hook's all-assets load of FullPath() lower-cased, for the assets of type T.
    template <class T> std::shared_ptr<package::AllAssetsHandle> LoadAllSync() {
        return LoadAll(&package::IsAssetOf<T>);
    }

    // The owner's callback of the last Load.
    std::function<void()> m_finHandle;

private:
    std::shared_ptr<package::AllAssetsHandle> LoadAll(package::AssetFilter filter);
    // The arrival step that the hook calls.
    void OnLoaded(std::shared_ptr<package::AssetHandle> handle);
    void ReleaseHandle();

    bool m_deleteOnLoad = false;
    bool m_isLoadComplete = false;
    // Shared with the hook's callbacks and cleared by the destructor, so that an arrival after
    // the item's end only gives its handle back.
    std::shared_ptr<LoadingBundle*> m_self;
};

} // namespace Common
