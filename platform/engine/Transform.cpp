#include "platform/engine/Transform.h"

#include "platform/engine/Errors.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/engine/World.h"

#include <algorithm>

namespace engine {

void Transform::SetParent(ObjectPtr<Transform> parent, bool /*worldPositionStays*/) {
    World::Require().Reparent(*this, parent.Get());
}

ObjectPtr<Transform> Transform::GetChild(int index) const {
    if (index < 0 || index >= ChildCount()) {
        throw IndexOutOfRangeException("Transform child out of bounds");
    }
    return ObjectPtr<Transform>(m_children[static_cast<std::size_t>(index)]);
}

std::vector<Transform*>& Transform::SiblingList() noexcept {
    return m_parent != nullptr ? m_parent->m_children : GetGameObject().GetScene().m_roots;
}

int Transform::GetSiblingIndex() const noexcept {
    const auto& siblings = const_cast<Transform*>(this)->SiblingList();
    auto it = std::find(siblings.begin(), siblings.end(), this);
    return it == siblings.end() ? 0 : static_cast<int>(it - siblings.begin());
}

void Transform::SetSiblingIndex(int index) {
    std::vector<Transform*>& siblings = SiblingList();
    auto it = std::find(siblings.begin(), siblings.end(), this);
    if (it == siblings.end()) {
        return;
    }
    siblings.erase(it);
    const int clamped = std::clamp(index, 0, static_cast<int>(siblings.size()));
    siblings.insert(siblings.begin() + clamped, this);
}

void Transform::SetAsLastSibling() {
    SetSiblingIndex(static_cast<int>(SiblingList().size()));
}

ObjectPtr<Transform> Transform::Find(std::string_view path) const {
    const Transform* current = this;
    while (!path.empty()) {
        const std::size_t slash = path.find('/');
        const std::string_view name = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        const Transform* next = nullptr;
        for (const Transform* child : current->m_children) {
            if (child->GetGameObject().GetName() == name) {
                next = child;
                break;
            }
        }
        if (next == nullptr) {
            return {};
        }
        current = next;
    }
    return ObjectPtr<Transform>(const_cast<Transform*>(current));
}

Transform& Transform::Root() noexcept {
    Transform* t = this;
    while (t->m_parent != nullptr) {
        t = t->m_parent;
    }
    return *t;
}

bool Transform::IsChildOf(const Transform& ancestor) const noexcept {
    for (const Transform* t = this; t != nullptr; t = t->m_parent) {
        if (t == &ancestor) {
            return true;
        }
    }
    return false;
}

} // namespace engine
