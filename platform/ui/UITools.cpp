/*
 * Both AddChild overloads read the name from their own kind of template and share AddCopy, which
 * instantiates under the parent and then sets name and layer. A missing template goes straight to
 * Instantiate, before its name would be read, so the engine's own error is raised.
 */
#include "platform/ui/UITools.h"

#include "platform/engine/World.h"
#include "platform/engine/serial/Instantiate.h"

#include <string>

namespace ui {
namespace {

template <class Template>
engine::ObjectPtr<engine::GameObject> AddCopy(engine::ObjectPtr<engine::GameObject> parent,
                                              const engine::ObjectPtr<Template>& prefab,
                                              const std::string& name) {
    // Held back until the copy carries its name and layer, so that its creation moments see
    // them.
    engine::PlacementScope placement;
    // A null here leaves the transform handle empty, and the layer step below is skipped.
    engine::GameObject* parentObject = parent.Get();
    engine::ObjectPtr<engine::Transform> parentTransform;
    if (parentObject != nullptr) {
        parentTransform = engine::ObjectPtr<engine::Transform>(&parentObject->GetTransform());
    }
    engine::ObjectPtr<engine::GameObject> copy = engine::Instantiate(prefab, parentTransform);
    copy->SetName(name);
    if (parentObject != nullptr) {
        copy->SetLayer(parentObject->GetLayer());
    }
    // The placement scope ends as this returns, after the name and layer are in place.
    return copy;
}

} // namespace

engine::ObjectPtr<engine::GameObject>
UITools::AddChild(engine::ObjectPtr<engine::GameObject> parent,
                  engine::ObjectPtr<engine::Prefab> prefab) {
    if (!prefab) {
        return engine::Instantiate(prefab); // throws the engine's error for a missing original
    }
    const std::string name = prefab->RootName();
    return AddCopy(parent, prefab, name);
}

engine::ObjectPtr<engine::GameObject>
UITools::AddChild(engine::ObjectPtr<engine::GameObject> parent,
                  engine::ObjectPtr<engine::GameObject> prefab) {
    if (!prefab) {
        return engine::Instantiate(prefab);
    }
    // Held in a local string, so the name does not depend on the live template while the copy is
    // made.
    const std::string name = prefab->GetName();
    return AddCopy(parent, prefab, name);
}

} // namespace ui
