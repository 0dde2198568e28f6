// The weak handle that user code holds to an engine object (scene object, component, asset).
// It never dangles: once the object is destroyed the handle reads as missing (null, false, equal
// to nullptr). Dereferencing a missing handle throws NullReferenceException.
#pragma once

#include "platform/base/Errors.h"
#include "platform/engine/ObjectRegistry.h"

#include <concepts>
#include <cstddef>
#include <functional>

namespace engine {

template <class T> class ObjectPtr {
public:
    ObjectPtr() noexcept = default;
    ObjectPtr(std::nullptr_t) noexcept {}
    // From a live object (typically `this` inside a component, or a reference the engine handed
    // out for the current call).
    ObjectPtr(T* object) noexcept : m_id(object ? object->Id() : ObjectId{}) {}
    template <class U>
    requires std::derived_from<U, T> ObjectPtr(const ObjectPtr<U>& other)
    noexcept : m_id(other.Id()) {}

    // The object, or nullptr once it is destroyed.
    T* Get() const noexcept { return static_cast<T*>(ObjectRegistry::Resolve(m_id)); }

    T* operator->() const { return &Checked(); }
    T& operator*() const { return Checked(); }
    explicit operator bool() const noexcept { return Get() != nullptr; }

    // A typed cast to a derived (or other) type: missing when the object is not a U.
    template <class U> ObjectPtr<U> As() const noexcept {
        return ObjectPtr<U>(dynamic_cast<U*>(Get()));
    }

    void Reset() noexcept { m_id = {}; }
    ObjectId Id() const noexcept { return m_id; }

    // Two handles are equal when they name the same live object, or when both are missing: a
    // destroyed object compares equal to null, as the engine's notion of a missing object asks.
    template <class U> bool operator==(const ObjectPtr<U>& other) const noexcept {
        return static_cast<const void*>(ToObject(Get())) ==
               static_cast<const void*>(ToObject(other.Get()));
    }
    bool operator==(std::nullptr_t) const noexcept { return Get() == nullptr; }

private:
    T& Checked() const {
        T* object = Get();
        if (object == nullptr) {
            throw NullReferenceException();
        }
        return *object;
    }
    template <class U> static const Object* ToObject(U* p) noexcept { return p; }

    ObjectId m_id;
};

} // namespace engine

// Handles are keyed by their id (a destroyed object's id never comes back), not by the object.
template <> struct std::hash<engine::ObjectId> {
    std::size_t operator()(const engine::ObjectId& id) const noexcept {
        return std::hash<std::uint64_t>{}((std::uint64_t{id.generation} << 32) | id.index);
    }
};
