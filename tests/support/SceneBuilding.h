// Small helpers for tests that build object trees by hand.
#pragma once

#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"

namespace testsupport {

// A new object named `name` under `parent`.
inline engine::ObjectPtr<engine::GameObject> Child(const char* name,
                                                   engine::ObjectPtr<engine::GameObject> parent) {
    auto go = engine::GameObject::Create(name);
    go->GetTransform().SetParent(engine::ObjectPtr<engine::Transform>(&parent->GetTransform()));
    return go;
}

} // namespace testsupport
