// A scene object: a name, an active flag, a layer and an ordered list of components, the first of
// which is always its Transform. Created with GameObject::Create into the active scene; found by
// path with GameObject::Find. Lives until destroyed or until a scene load removes its scene.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/RequireComponent.h"
#include "platform/engine/Transform.h"

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace engine {

class Scene;
class RectTransform;
class Behaviour;

namespace detail {
// Notes which per-frame hooks a behaviour's type overrides (defined in Behaviour.h).
template <class T> void NoteFrameHooks(T& behaviour) noexcept;
} // namespace detail

enum class SendMessageOptions { RequireReceiver, DontRequireReceiver };

class GameObject final : public Object {
public:
    ~GameObject() override;

    // A new active, empty object (only its Transform) at the root of the active scene.
    static ObjectPtr<GameObject> Create(std::string name = "New Game Object");
    // The same, carrying the components C, Cs... added in order (their creation and enable
    // moments run as each is added).
    template <class C, class... Cs>
    static ObjectPtr<GameObject> Create(std::string name = "New Game Object");

    // The first active object that matches: a plain name matches any object; "A/B/C" walks
    // children by name from an object named A anywhere; "/A/B" requires A to be a root. Loaded
    // scenes are searched in order, roots in order, each tree self first, depth first.
    static ObjectPtr<GameObject> Find(std::string_view path);

    // Keeps a root object (and its children) when a new scene loads. A child object is refused
    // with a warning, as only whole trees can move between scenes.
    static void KeepAcrossLoads(ObjectPtr<GameObject> object);

    bool ActiveSelf() const noexcept { return m_activeSelf; }
    bool ActiveInHierarchy() const noexcept;
    // Activating runs the creation and enable moments of this object and its newly active
    // children (self first, depth first); deactivating runs the disable moments and ends tasks.
    void SetActive(bool active);

    // Layer index 0..31 (see LayerMask for names).
    int GetLayer() const noexcept { return m_layer; }
    void SetLayer(int layer);

    Transform& GetTransform() const noexcept { return *m_transform; }
    Scene& GetScene() const noexcept { return *m_scene; }
    bool IsKeptAcrossLoads() const noexcept;

    // Adds a component of type T made from `args`. On an active object its Awake and OnEnable
    // run inside this call; on an inactive one they wait for activation.
    // AddComponent<RectTransform>() replaces the object's Transform (keeping its pose, parent,
    // children and sibling place); handles to the old Transform read as missing afterwards.
    template <class T, class... Args> ObjectPtr<T> AddComponent(Args&&... args) {
        static_assert(std::derived_from<T, Component>);
        if constexpr (std::is_same_v<T, RectTransform>) {
            static_assert(sizeof...(Args) == 0);
            return UseRectTransform();
        } else {
            static_assert(!std::derived_from<T, Transform>,
                          "every object already has its Transform; it cannot be added");
            if constexpr (requires { typename T::RequiredComponents; }) {
                AddRequired(static_cast<typename T::RequiredComponents*>(nullptr));
            }
            auto component = std::make_unique<T>(std::forward<Args>(args)...);
            T* raw = component.get();
            if constexpr (std::derived_from<T, Behaviour>) {
                detail::NoteFrameHooks(*raw);
            }
            Attach(std::move(component));
            return ObjectPtr<T>(raw);
        }
    }

    template <class... Cs> void AddRequired(RequireComponent<Cs...>*) {
        ((GetComponent<Cs>() ? void() : void(AddComponent<Cs>())), ...);
    }

    template <class T> ObjectPtr<T> GetComponent() const {
        for (const auto& c : m_components) {
            if (auto* typed = dynamic_cast<T*>(c.get())) {
                return ObjectPtr<T>(typed);
            }
        }
        return {};
    }
    template <class T> void GetComponents(std::vector<ObjectPtr<T>>& out) const {
        for (const auto& c : m_components) {
            if (auto* typed = dynamic_cast<T*>(c.get())) {
                out.emplace_back(typed);
            }
        }
    }
    template <class T> std::vector<ObjectPtr<T>> GetComponents() const {
        std::vector<ObjectPtr<T>> out;
        GetComponents(out);
        return out;
    }
    // Self first, then the children depth first; inactive objects only with includeInactive.
    template <class T> ObjectPtr<T> GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<ObjectPtr<T>> GetComponentsInChildren(bool includeInactive = false) const;
    // Self first, then each parent up to the root; inactive objects only with includeInactive.
    template <class T> ObjectPtr<T> GetComponentInParent(bool includeInactive = false) const;
    template <class T>
    std::vector<ObjectPtr<T>> GetComponentsInParent(bool includeInactive = false) const;

    std::size_t ComponentCount() const noexcept { return m_components.size(); }
    Component& ComponentAt(std::size_t index) const { return *m_components.at(index); }

    // Calls the method registered under `name` on every behaviour of this object, in component
    // order. With RequireReceiver, no receiver at all is logged as an error.
    void SendMessage(std::string_view name,
                     SendMessageOptions options = SendMessageOptions::RequireReceiver);

private:
    friend class World;
    explicit GameObject(std::string name);
    void Attach(std::unique_ptr<Component> component);
    ObjectPtr<RectTransform> UseRectTransform();
    template <class T, class F> bool VisitChildren(bool includeInactive, F&& visit) const;

    std::vector<std::unique_ptr<Component>> m_components;
    Transform* m_transform = nullptr;
    Scene* m_scene = nullptr;
    int m_layer = 0;
    bool m_activeSelf = true;
    bool m_destroying = false;
    std::int32_t m_worldSlot = -1;
};

// ---- templates ----

template <class C, class... Cs> ObjectPtr<GameObject> GameObject::Create(std::string name) {
    ObjectPtr<GameObject> created = Create(std::move(name));
    created->template AddComponent<C>();
    (created->template AddComponent<Cs>(), ...);
    return created;
}

// Visits the components of type T of this object and its descendants, self first, depth first;
// stops when `visit` returns true.
template <class T, class F> bool GameObject::VisitChildren(bool includeInactive, F&& visit) const {
    if (!includeInactive && !ActiveInHierarchy()) {
        return false;
    }
    for (const auto& c : m_components) {
        if (auto* typed = dynamic_cast<T*>(c.get())) {
            if (visit(typed)) {
                return true;
            }
        }
    }
    for (Transform* child : m_transform->Children()) {
        if (child->GetGameObject().template VisitChildren<T>(includeInactive, visit)) {
            return true;
        }
    }
    return false;
}

template <class T> ObjectPtr<T> GameObject::GetComponentInChildren(bool includeInactive) const {
    ObjectPtr<T> found;
    VisitChildren<T>(includeInactive, [&](T* c) {
        found = ObjectPtr<T>(c);
        return true;
    });
    return found;
}

template <class T>
std::vector<ObjectPtr<T>> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<ObjectPtr<T>> out;
    VisitChildren<T>(includeInactive, [&](T* c) {
        out.emplace_back(c);
        return false;
    });
    return out;
}

template <class T> ObjectPtr<T> GameObject::GetComponentInParent(bool includeInactive) const {
    for (const Transform* t = m_transform; t != nullptr; t = t->ParentTransform()) {
        const GameObject& go = t->GetGameObject();
        if (includeInactive || go.ActiveInHierarchy()) {
            if (ObjectPtr<T> c = go.GetComponent<T>()) {
                return c;
            }
        }
    }
    return {};
}

template <class T>
std::vector<ObjectPtr<T>> GameObject::GetComponentsInParent(bool includeInactive) const {
    std::vector<ObjectPtr<T>> out;
    for (const Transform* t = m_transform; t != nullptr; t = t->ParentTransform()) {
        const GameObject& go = t->GetGameObject();
        if (includeInactive || go.ActiveInHierarchy()) {
            go.GetComponents(out);
        }
    }
    return out;
}

namespace detail {
// The loaded scenes in search order: the active one, then the kept objects.
std::vector<Scene*> LoadedScenes();
const std::vector<Transform*>& SceneRoots(const Scene& scene) noexcept;
} // namespace detail

template <class T> ObjectPtr<T> Object::FindObjectOfType(bool includeInactive) {
    for (Scene* scene : detail::LoadedScenes()) {
        for (Transform* root : detail::SceneRoots(*scene)) {
            if (ObjectPtr<T> found =
                    root->GetGameObject().GetComponentInChildren<T>(includeInactive)) {
                return found;
            }
        }
    }
    return {};
}

template <class T> std::vector<ObjectPtr<T>> Object::FindObjectsOfType(bool includeInactive) {
    std::vector<ObjectPtr<T>> out;
    for (Scene* scene : detail::LoadedScenes()) {
        for (Transform* root : detail::SceneRoots(*scene)) {
            for (auto& c : root->GetGameObject().GetComponentsInChildren<T>(includeInactive)) {
                out.push_back(c);
            }
        }
    }
    return out;
}

template <class T> ObjectPtr<T> Component::GetComponent() const {
    return m_gameObject->GetComponent<T>();
}
template <class T> std::vector<ObjectPtr<T>> Component::GetComponents() const {
    return m_gameObject->GetComponents<T>();
}
template <class T> ObjectPtr<T> Component::GetComponentInChildren(bool includeInactive) const {
    return m_gameObject->GetComponentInChildren<T>(includeInactive);
}
template <class T>
std::vector<ObjectPtr<T>> Component::GetComponentsInChildren(bool includeInactive) const {
    return m_gameObject->GetComponentsInChildren<T>(includeInactive);
}
template <class T> ObjectPtr<T> Component::GetComponentInParent(bool includeInactive) const {
    return m_gameObject->GetComponentInParent<T>(includeInactive);
}

} // namespace engine
