// The table that turns a weak object handle into the live object, or into nothing once the object
// is destroyed. Every engine Object registers itself here; handles (ObjectPtr) resolve through it.
// Main thread only, like every engine object.
#pragma once

#include <cstdint>
#include <vector>

namespace engine {

class Object;

// Identifies one engine object for its whole life. Index 0 is never used, so that a zeroed id is
// the null handle; the generation tells a reused slot from the object that held it before.
struct ObjectId {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;

    bool IsNull() const noexcept { return index == 0; }
    friend bool operator==(const ObjectId&, const ObjectId&) = default;
};

namespace detail {
struct RegistrySlot {
    Object* object = nullptr;
    std::uint32_t generation = 0;
};
} // namespace detail

class ObjectRegistry {
public:
    // Gives the object a slot; the returned id resolves to it until Unregister.
    static ObjectId Register(Object* object);
    // Frees the slot: every handle holding this id resolves to nothing from now on.
    static void Unregister(ObjectId id) noexcept;

    static Object* Resolve(ObjectId id) noexcept {
        if (id.index == 0 || id.index >= s_slots.size()) {
            return nullptr;
        }
        const detail::RegistrySlot& slot = s_slots[id.index];
        return slot.generation == id.generation ? slot.object : nullptr;
    }

    // Number of live registered objects (for leak checks in tests).
    static std::size_t LiveCount() noexcept { return s_liveCount; }

private:
    static inline std::vector<detail::RegistrySlot> s_slots{detail::RegistrySlot{}};
    static inline std::vector<std::uint32_t> s_free;
    static inline std::size_t s_liveCount = 0;
};

} // namespace engine
