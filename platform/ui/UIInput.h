// Delivers UI events to objects, as a pointer or keyboard would: tests and the player raise a
// click (or another event) on an object, and the object's UIEventListener calls its callback.
// An object that is missing or inactive in the hierarchy, or whose listener is disabled, gets
// nothing. Each call answers whether a callback ran.
#pragma once

#include "platform/engine/GameObject.h"
#include "platform/engine/math/Vector2.h"
#include "platform/ui/KeyCode.h"

#include <string_view>

namespace ui {

class UIInput {
public:
    using ObjectRef = engine::ObjectPtr<engine::GameObject>;

    static bool Click(ObjectRef go);
    // Finds the object by path (engine::GameObject::Find rules) and clicks it.
    static bool Click(std::string_view path);
    static bool DoubleClick(ObjectRef go);
    static bool Hover(ObjectRef go, bool isOver);
    static bool Press(ObjectRef go, bool isPressed);
    static bool Select(ObjectRef go, bool selected);
    static bool Scroll(ObjectRef go, float delta);
    static bool DragStart(ObjectRef go);
    static bool Drag(ObjectRef go, engine::Vector2 delta);
    static bool DragEnd(ObjectRef go);
    // `dropped` is the object released over `go`.
    static bool Drop(ObjectRef go, ObjectRef dropped);
    static bool Key(ObjectRef go, KeyCode key);
};

} // namespace ui
