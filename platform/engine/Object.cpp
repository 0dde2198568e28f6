/*
 * Ties an object's registry slot to its lifetime, and hands destruction and asset ownership over
 * to the running World.
 */
#include "platform/engine/Object.h"

#include "platform/engine/World.h"

namespace engine {

namespace {
int s_nextInstanceId = 1;
}

Object::Object(std::string name)
    : m_id(ObjectRegistry::Register(this)), m_instanceId(s_nextInstanceId++),
      m_name(std::move(name)) {}

Object::~Object() {
    // Does nothing after an earlier Invalidate, because Unregister ignores an id whose generation
    // has moved on.
    Invalidate();
}

void Object::Invalidate() noexcept {
    ObjectRegistry::Unregister(m_id);
}

void Object::Destroy(ObjectPtr<Object> object) {
    if (object) {
        World::Require().QueueDestroy(*object);
    }
}

void Object::DestroyImmediate(ObjectPtr<Object> object) {
    if (object) {
        World::Require().DestroyNow(*object);
    }
}

void Object::AdoptAsset(std::unique_ptr<Object> asset) {
    World::Require().AdoptAsset(std::move(asset));
}

} // namespace engine
