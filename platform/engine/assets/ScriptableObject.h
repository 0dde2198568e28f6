// The base of data objects that live as assets rather than on scene objects: configuration
// tables such as "Config/PackageConfig". A derived type registers itself with
// TypeRegistry::RegisterData and lists its persisted fields with Serialize; ".asset" files of
// the resources (see SceneFormat.md) then load as that type.
#pragma once

#include "platform/engine/Object.h"

#include <concepts>

namespace engine {

class ScriptableObject : public Object {
public:
    // A new, empty data object of type T (its fields at their defaults), owned by the player.
    template <class T> static ObjectPtr<T> CreateInstance() {
        static_assert(std::derived_from<T, ScriptableObject>);
        return Object::CreateAsset<T>();
    }

protected:
    ScriptableObject() = default;
};

} // namespace engine
