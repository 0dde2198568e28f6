/*
 * Passes a component's name through to its object, so components of one object share it.
 */
#include "platform/engine/Component.h"

#include "platform/engine/GameObject.h"

namespace engine {

const std::string& Component::GetName() const {
    return m_gameObject->GetName();
}

void Component::SetName(std::string name) {
    m_gameObject->SetName(std::move(name));
}

} // namespace engine
