/*
 * Looks for a listener on the object first and adds one only when none is found, so repeated calls
 * share the same callbacks.
 */
#include "platform/ui/UIEventListener.h"

#include "platform/base/Errors.h"

namespace ui {

engine::ObjectPtr<UIEventListener> UIEventListener::Get(engine::ObjectPtr<engine::GameObject> go) {
    engine::GameObject& object = *go; // a missing object throws here
    if (auto listener = object.GetComponent<UIEventListener>()) {
        return listener;
    }
    return object.AddComponent<UIEventListener>();
}

} // namespace ui
