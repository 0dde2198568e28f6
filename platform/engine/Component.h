// The base of everything attached to a GameObject (its Transform, behaviours, renderers, ...).
// A component belongs to exactly one object for its whole life and dies with it; the engine
// creates it through GameObject::AddComponent, so its object is set before any hook runs.
#pragma once

#include "platform/engine/Object.h"

#include <vector>

namespace engine {

class GameObject;
class Transform;

class Component : public Object {
public:
    GameObject& GetGameObject() const noexcept { return *m_gameObject; }
    // True from the moment its destruction began (its disable and destroy moments run).
    bool IsDestroying() const noexcept { return m_destroying; }
    // False only inside the component's constructor, before the engine attached it.
    bool HasGameObject() const noexcept { return m_gameObject != nullptr; }
    Transform& GetTransform() const noexcept { return *m_transform; }

    // A component carries the name of its object.
    const std::string& GetName() const override;
    void SetName(std::string name) override;

    // Shortcuts to the same calls on the component's object (defined in GameObject.h).
    template <class T> ObjectPtr<T> GetComponent() const;
    template <class T> std::vector<ObjectPtr<T>> GetComponents() const;
    template <class T> ObjectPtr<T> GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<ObjectPtr<T>> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T> ObjectPtr<T> GetComponentInParent(bool includeInactive = false) const;

protected:
    Component() = default;

private:
    friend class GameObject;
    friend class World;
    GameObject* m_gameObject = nullptr;
    // The object's transform, kept here (and updated when the object's transform is replaced)
    // so that components reach it without touching their object.
    Transform* m_transform = nullptr;
    bool m_destroying = false;
};

} // namespace engine
