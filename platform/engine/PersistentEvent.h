// An editor-configured event: persisted listeners (a target behaviour and the name of a method
// it registered with RegisterMethod), called first and in their order, then listeners added at
// run time. Invoke skips targets that have been destroyed and passes errors thrown by a listener
// on to its caller; a target without the named method is logged as a warning. Copies of an
// object template call the copy's targets (the references are remapped like any other).
#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/Event.h"
#include "platform/engine/serial/Archive.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {

struct PersistentListener {
    // The behaviour whose method is called; a destroyed one is skipped.
    ObjectPtr<Behaviour> target;
    // The name it registered the method under.
    std::string methodName;

    void Serialize(Archive& ar) {
        ar.Field("target", target);
        ar.Field("methodName", methodName);
    }
};

class PersistentEvent {
public:
    using ListenerId = Event<>::SubscriptionId;

    // Persisted, called first in this order.
    std::vector<PersistentListener> listeners;

    ListenerId AddListener(std::function<void()> listener) {
        return m_runtime.Subscribe(std::move(listener));
    }
    bool RemoveListener(ListenerId id) { return m_runtime.Unsubscribe(id); }
    std::size_t RuntimeListenerCount() const noexcept { return m_runtime.Count(); }

    void Invoke();

    void Serialize(Archive& ar) { ar.Field("listeners", listeners); }

private:
    Event<> m_runtime;
};

} // namespace engine
