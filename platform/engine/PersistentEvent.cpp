#include "platform/engine/PersistentEvent.h"

#include "platform/engine/Log.h"

namespace engine {

void PersistentEvent::Invoke() {
    // By index: a listener may add persisted listeners while it runs.
    for (std::size_t i = 0; i < listeners.size(); ++i) {
        Behaviour* target = listeners[i].target.Get();
        if (target == nullptr) {
            continue;
        }
        const std::string name = listeners[i].methodName;
        if (!target->CallMethod(name)) {
            Log::Warning("PersistentEvent: '" + target->GetName() + "' has no method named '" +
                         name + "'");
        }
    }
    m_runtime.Raise();
}

} // namespace engine
