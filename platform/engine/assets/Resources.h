// Assets by path from the resources folder: Resources::Load<T>("Prefabs/LoadDllUI") finds a file
// "Prefabs/LoadDllUI.<ext>" below the folder whose kind gives a T (see AssetFiles.h) and loads
// it once: later loads return the same asset while it lives. The player app (or a test) sets the
// folder. Main thread only.
//
// A missing resource, a path that tries to leave the folder and a damaged file all give a missing
// handle (the damaged file with an error line naming it); nothing throws.
#pragma once

#include "platform/engine/Object.h"
#include "platform/engine/animation/AnimationClip.h"
#include "platform/engine/assets/AssetFiles.h"
#include "platform/engine/assets/ScriptableObject.h"
#include "platform/engine/assets/TextAsset.h"
#include "platform/engine/assets/Texture2D.h"
#include "platform/engine/serial/Prefab.h"

#include <concepts>
#include <string>
#include <string_view>
#include <type_traits>

namespace engine {

class Resources {
public:
    // The resources folder (default "Resources" in the working folder). Changing it forgets the
    // loaded paths (the assets themselves live on).
    static const std::string& Folder() noexcept;
    static void SetFolder(std::string folder);

    // `path` is relative to the folder, '/'-separated, without the extension, matched exactly
    // (letter case included). With several files of that name, the first by file name whose
    // asset is a T wins.
    template <class T = Object> static ObjectPtr<T> Load(std::string_view path) {
        static_assert(std::derived_from<T, Object>);
        return LoadMatching(path, &Could<T>, &Is<T>).template As<T>();
    }

    // The resource path an asset was loaded from; empty for assets that did not come from the
    // resources (how scene files refer to assets).
    static std::string PathOf(const Object& asset);

private:
    using KindFilter = bool (*)(AssetKind);
    using TypeFilter = bool (*)(const Object&);
    static ObjectPtr<Object> LoadMatching(std::string_view path, KindFilter kind, TypeFilter type);

    template <class T> static bool Could(AssetKind kind) {
        switch (kind) {
        case AssetKind::Template:
            return std::is_base_of_v<T, Prefab>;
        case AssetKind::Text:
            return std::is_base_of_v<T, TextAsset>;
        case AssetKind::Texture:
            return std::is_base_of_v<T, Texture2D>;
        case AssetKind::Data:
            return std::is_base_of_v<T, ScriptableObject> || std::is_base_of_v<ScriptableObject, T>;
        case AssetKind::Clip:
            return std::is_base_of_v<T, AnimationClip>;
        case AssetKind::Unknown:
            break;
        }
        return false;
    }
    template <class T> static bool Is(const Object& object) {
        const Object* pointer = &object;
        return dynamic_cast<const T*>(pointer) != nullptr;
    }
};

} // namespace engine
