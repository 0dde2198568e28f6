// Singleton bases for UI components of the game logic, one stored instance per closed type, held
// as a weak handle (missing once the component is destroyed, also when its player has ended):
// - UISingleton<T>: only ever found (CreateInstance stores the first active loaded T).
// - UIPermanentSingleton<T>: found, else created on an object named after T and kept across
//   scene loads.
// - UISceneSingleton<T>: always created on demand, with OnInstantiated / OnDestroyed hooks.
// Destroying any T forgets UISingleton's instance. For the other two, destroying the stored
// instance forgets it and destroying another T (a placed duplicate) leaves the stored one and its
// data alone. A subclass that overrides OnDestroy calls the base's. Main thread only.
#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/Object.h"
#include "platform/engine/TypeName.h"

#include <string>
#include <string_view>
#include <typeinfo>

namespace KelvaraUISystem {

namespace detail {
// A type's name with every namespace (and enclosing class) qualifier dropped, in its template
// arguments too: "Box<Item>" for "Game::Box<Game::Item>".
std::string WithoutNamespaces(std::string_view typeName);
// The type's name without namespace ("UIHud" for "Game::UIHud").
template <class T> std::string ShortTypeName() {
    return WithoutNamespaces(engine::TypeName(typeid(T)));
}
} // namespace detail

template <class T> class UISingleton : public engine::Behaviour {
public:
    static T* Instance() { return s_instance.Get(); }
    static T* CreateInstance() {
        if (!s_instance) {
            s_instance = engine::Object::FindObjectOfType<T>();
        }
        return s_instance.Get();
    }

protected:
    // Any T destroyed forgets the stored instance, which CreateInstance then finds again: the
    // instance is only ever found, so forgetting it loses nothing.
    void OnDestroy() override { s_instance.Reset(); }

private:
    static inline engine::ObjectPtr<T> s_instance;
};

template <class T> class UIPermanentSingleton : public engine::Behaviour {
public:
    static T* Instance() {
        if (!s_instance) {
            s_instance = engine::Object::FindObjectOfType<T>();
        }
        if (!s_instance) {
            auto object = engine::GameObject::Create(detail::ShortTypeName<T>());
            s_instance = object->template AddComponent<T>();
            engine::GameObject::KeepAcrossLoads(object);
        }
        return s_instance.Get();
    }
    static bool HasInstance() { return static_cast<bool>(s_instance); }

protected:
    void OnDestroy() override {
        if (s_instance.Get() == this) {
            s_instance.Reset();
        }
    }

private:
    static inline engine::ObjectPtr<T> s_instance;
};

template <class T> class UISceneSingleton : public engine::Behaviour {
public:
    static T* Instance() {
        if (!s_instance) {
            auto object = engine::GameObject::Create(detail::ShortTypeName<T>());
            s_instance = object->template AddComponent<T>();
            s_instance->OnInstantiated();
        }
        return s_instance.Get();
    }

    virtual void OnInstantiated() {}
    virtual void OnDestroyed() {}

protected:
    UISceneSingleton() = default;
    void OnDestroy() override {
        if (s_instance.Get() == this) {
            OnDestroyed();
            s_instance.Reset();
        }
    }

private:
    static inline engine::ObjectPtr<T> s_instance;
};

} // namespace KelvaraUISystem
