// The handles an asset-package library hands back for a load: one asset, every asset of a type in
// the bundle that holds an address, or a scene. The package hook's implementation (game logic,
// tests) makes them over its bundles; asset items read the asset and give the handle back with
// Release. Main thread only.
#pragma once

#include "platform/engine/Object.h"
#include "platform/engine/ObjectPtr.h"

#include <concepts>
#include <vector>

namespace package {

// One asset load. The library keeps what the load holds (its bundle, for one) until Release.
class AssetHandle {
public:
    virtual ~AssetHandle();

    // The loaded asset; none when the load produced none, and after Release.
    virtual engine::ObjectPtr<engine::Object> AssetObject() const = 0;
    // Gives the load back to the library. Only the first call does anything.
    virtual void Release() = 0;
};

// Every asset of one type in the bundle that holds an address.
class AllAssetsHandle {
public:
    virtual ~AllAssetsHandle();

    // The assets in the bundle's order; empty when the load found nothing.
    virtual const std::vector<engine::ObjectPtr<engine::Object>>& AllAssetObjects() const = 0;
    // Gives the load back to the library. Only the first call does anything.
    virtual void Release() = 0;
};

// A scene load. Nothing of the system reads scene loads; the game logic releases them.
class SceneHandle {
public:
    virtual ~SceneHandle();

    virtual void Release() = 0;
};

// Which assets an all-assets load asks for: true for an asset of the wanted type.
using AssetFilter = bool (*)(const engine::Object& asset);

template <class T> bool IsAssetOf(const engine::Object& asset) {
    if constexpr (std::same_as<T, engine::Object>)
        return true;
    else
        return dynamic_cast<const T*>(&asset) != nullptr;
}

} // namespace package
