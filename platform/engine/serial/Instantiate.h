// Copies of object trees: Instantiate makes a new object tree from a template asset, or from a
// live object (with its children), through the serialiser (the originals' before-serialisation
// hooks, then the copies' after-deserialisation hooks). References between objects of the copied
// tree point into the copy; references to anything outside keep naming the same objects.
//
// The copy's root is named as the original with "(Clone)" appended, goes under `parent` keeping
// its local pose (without a parent: to the active scene's root, at the original's world pose),
// and its components get the placed life-cycle order: their creation and enable moments run
// once the whole copy is built, inside this call (later when the copy is inactive, or when the
// call is made while a scene or template is being built).
#pragma once

#include "platform/engine/GameObject.h"
#include "platform/engine/serial/Prefab.h"

#include <concepts>

namespace engine {

// Throws ArgumentException("The Object you want to instantiate is null.") for a missing original.
ObjectPtr<GameObject> Instantiate(const ObjectPtr<Prefab>& original,
                                  const ObjectPtr<Transform>& parent = {});
ObjectPtr<GameObject> Instantiate(const ObjectPtr<GameObject>& original,
                                  const ObjectPtr<Transform>& parent = {});

namespace detail {
// Copies the tree of `original`; returns the copy of `counterpartOf` (an object of that tree).
Object* CopyTree(GameObject& original, Transform* parent, const Object& counterpartOf);
[[noreturn]] void ThrowNullOriginal();
} // namespace detail

// Copies the component's object and returns the copy's counterpart of the component.
template <class T>
requires std::derived_from<T, Component> ObjectPtr<T>
Instantiate(const ObjectPtr<T>& original, const ObjectPtr<Transform>& parent = {}) {
    if (!original) {
        detail::ThrowNullOriginal();
    }
    T& component = *original;
    return ObjectPtr<T>(
        dynamic_cast<T*>(detail::CopyTree(component.GetGameObject(), parent.Get(), component)));
}

} // namespace engine
