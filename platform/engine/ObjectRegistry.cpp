#include "platform/engine/ObjectRegistry.h"

namespace engine {

ObjectId ObjectRegistry::Register(Object* object) {
    std::uint32_t index;
    if (!s_free.empty()) {
        index = s_free.back();
        s_free.pop_back();
    } else {
        index = static_cast<std::uint32_t>(s_slots.size());
        s_slots.push_back(detail::RegistrySlot{});
    }
    detail::RegistrySlot& slot = s_slots[index];
    slot.object = object;
    // Generations start at 1 and skip 0 on wrap-around so that no live id equals a zeroed one.
    if (++slot.generation == 0) {
        slot.generation = 1;
    }
    ++s_liveCount;
    return ObjectId{index, slot.generation};
}

void ObjectRegistry::Unregister(ObjectId id) noexcept {
    if (id.index == 0 || id.index >= s_slots.size()) {
        return;
    }
    detail::RegistrySlot& slot = s_slots[id.index];
    if (slot.generation != id.generation || slot.object == nullptr) {
        return;
    }
    slot.object = nullptr;
    if (++slot.generation == 0) {
        slot.generation = 1;
    }
    --s_liveCount;
    // The free list may allocate here, but only until it has grown to the peak object count.
    s_free.push_back(id.index);
}

} // namespace engine
