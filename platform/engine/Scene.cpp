/*
 * Root objects are handed out as a new list of ObjectPtr handles, in the order the scene holds
 * them.
 */
#include "platform/engine/Scene.h"

#include "platform/engine/GameObject.h"

namespace engine {

std::vector<ObjectPtr<GameObject>> Scene::GetRootGameObjects() const {
    std::vector<ObjectPtr<GameObject>> roots;
    roots.reserve(m_roots.size());
    for (Transform* t : m_roots) {
        roots.emplace_back(&t->GetGameObject());
    }
    return roots;
}

} // namespace engine
