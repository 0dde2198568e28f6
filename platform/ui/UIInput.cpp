#include "platform/ui/UIInput.h"

#include "platform/ui/UIEventListener.h"

namespace ui {
namespace {

// Runs `member` of the object's listener with the object and `args`, when the object can take
// events and the callback is set.
template <class Delegate, class... Args>
bool Deliver(UIInput::ObjectRef go, Delegate UIEventListener::*member, Args... args) {
    engine::GameObject* object = go.Get();
    if (object == nullptr || !object->ActiveInHierarchy()) {
        return false;
    }
    auto listener = object->GetComponent<UIEventListener>();
    if (!listener || !listener->IsEnabled()) {
        return false;
    }
    // A copy: the callback may assign a new one (or destroy the object) while it runs.
    const Delegate callback = (*listener).*member;
    if (!callback) {
        return false;
    }
    callback(go, args...);
    return true;
}

} // namespace

bool UIInput::Click(ObjectRef go) {
    return Deliver(go, &UIEventListener::onClick);
}

bool UIInput::Click(std::string_view path) {
    return Click(engine::GameObject::Find(path));
}

bool UIInput::DoubleClick(ObjectRef go) {
    return Deliver(go, &UIEventListener::onDoubleClick);
}

bool UIInput::Hover(ObjectRef go, bool isOver) {
    return Deliver(go, &UIEventListener::onHover, isOver);
}

bool UIInput::Press(ObjectRef go, bool isPressed) {
    return Deliver(go, &UIEventListener::onPress, isPressed);
}

bool UIInput::Select(ObjectRef go, bool selected) {
    return Deliver(go, &UIEventListener::onSelect, selected);
}

bool UIInput::Scroll(ObjectRef go, float delta) {
    return Deliver(go, &UIEventListener::onScroll, delta);
}

bool UIInput::DragStart(ObjectRef go) {
    return Deliver(go, &UIEventListener::onDragStart);
}

bool UIInput::Drag(ObjectRef go, engine::Vector2 delta) {
    return Deliver(go, &UIEventListener::onDrag, delta);
}

bool UIInput::DragEnd(ObjectRef go) {
    return Deliver(go, &UIEventListener::onDragEnd);
}

bool UIInput::Drop(ObjectRef go, ObjectRef dropped) {
    return Deliver(go, &UIEventListener::onDrop, dropped);
}

bool UIInput::Key(ObjectRef go, KeyCode key) {
    return Deliver(go, &UIEventListener::onKey, key);
}

} // namespace ui
