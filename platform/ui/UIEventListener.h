// The event hooks of one UI object: one callback per kind of event (click, press, select, ...),
// each called with the object that received the event. Code finds or adds the listener with
// Get(object) and assigns the callbacks it wants; assigning replaces the earlier callback.
// UIInput delivers the events (tests, the player).
#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/math/Vector2.h"
#include "platform/ui/KeyCode.h"

#include <functional>

namespace ui {

class UIEventListener : public engine::Behaviour {
public:
    using ObjectRef = engine::ObjectPtr<engine::GameObject>;
    using VoidDelegate = std::function<void(ObjectRef go)>;
    using BoolDelegate = std::function<void(ObjectRef go, bool state)>;
    using FloatDelegate = std::function<void(ObjectRef go, float delta)>;
    using VectorDelegate = std::function<void(ObjectRef go, engine::Vector2 delta)>;
    using ObjectDelegate = std::function<void(ObjectRef go, ObjectRef obj)>;
    using KeyCodeDelegate = std::function<void(ObjectRef go, KeyCode key)>;

    // The listener of `go`, added when it has none. Throws engine::NullReferenceException for a
    // missing object.
    static engine::ObjectPtr<UIEventListener> Get(engine::ObjectPtr<engine::GameObject> go);

    VoidDelegate onClick;
    VoidDelegate onDoubleClick;
    BoolDelegate onHover;  // true when the pointer enters, false when it leaves
    BoolDelegate onPress;  // true when pressed, false when released
    BoolDelegate onSelect; // true when selected, false when deselected
    FloatDelegate onScroll;
    VoidDelegate onDragStart;
    VectorDelegate onDrag; // movement since the last drag event, in pixels
    VoidDelegate onDragEnd;
    ObjectDelegate onDrop; // obj: the object dropped onto this one
    KeyCodeDelegate onKey;
};

} // namespace ui
