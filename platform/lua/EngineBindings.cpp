#include "platform/lua/EngineBindings.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/serial/TypeRegistry.h"
#include "platform/lua/HostObject.h"

#include <tuple>

namespace lua {
namespace {

using engine::GameObject;
using engine::ObjectPtr;
using engine::Transform;
using engine::Vector3;

std::tuple<float, float, float> Parts(const Vector3& v) {
    return {v.x, v.y, v.z};
}

// The component registered under `name` on the object, or a missing handle.
ObjectPtr<engine::Component> FindComponent(GameObject& go, const std::string& name) {
    for (std::size_t i = 0; i < go.ComponentCount(); ++i) {
        engine::Component& component = go.ComponentAt(i);
        const auto* type = engine::TypeRegistry::FindFor(component);
        if (type != nullptr && type->name == name && !component.IsDestroying()) {
            return ObjectPtr<engine::Component>(&component);
        }
    }
    return {};
}

void Bind() {
    Binding<engine::Component>("Component")
        .Method("GetGameObject",
                [](engine::Component& c) { return ObjectPtr<GameObject>(&c.GetGameObject()); })
        .Method("GetTransform",
                [](engine::Component& c) { return ObjectPtr<Transform>(&c.GetTransform()); });
    Binding<GameObject>("GameObject")
        .Method("AddComponent",
                [](GameObject& go, const std::string& name) {
                    const auto* type = engine::TypeRegistry::Find(name);
                    if (type == nullptr || type->kind != engine::TypeRegistry::Kind::Component) {
                        throw engine::ArgumentException("No component type named '" + name + "'");
                    }
                    return ObjectPtr<engine::Component>(&type->addComponent(go));
                })
        .Method("GetComponent",
                [](GameObject& go, const std::string& name) { return FindComponent(go, name); })
        .Method("GetName", [](GameObject& go) { return go.GetName(); })
        .Method("SetName", [](GameObject& go, std::string name) { go.SetName(std::move(name)); })
        .Method("GetInstanceID", [](GameObject& go) { return go.GetInstanceID(); })
        .Method("ActiveSelf", [](GameObject& go) { return go.ActiveSelf(); })
        .Method("ActiveInHierarchy", [](GameObject& go) { return go.ActiveInHierarchy(); })
        .Method("SetActive", [](GameObject& go, bool active) { go.SetActive(active); })
        .Method("GetTransform",
                [](GameObject& go) { return ObjectPtr<Transform>(&go.GetTransform()); });
    Binding<Transform>("Transform")
        .Inherits<engine::Component>()
        .Method("GetName", [](Transform& t) { return t.GetName(); })
        .Method("GetGameObject",
                [](Transform& t) { return ObjectPtr<GameObject>(&t.GetGameObject()); })
        .Method("GetParent", [](Transform& t) { return t.GetParent(); })
        .Method("ChildCount", [](Transform& t) { return t.ChildCount(); })
        .Method("GetChild", [](Transform& t, int index) { return t.GetChild(index); })
        .Method("GetPosition", [](Transform& t) { return Parts(t.GetPosition()); })
        .Method("GetLocalPosition", [](Transform& t) { return Parts(t.GetLocalPosition()); })
        .Method("SetPosition",
                [](Transform& t, float x, float y, float z) {
                    t.SetPosition({x, y, z});
                })
        .Method("SetLocalPosition", [](Transform& t, float x, float y, float z) {
            t.SetLocalPosition({x, y, z});
        });
}

} // namespace

void BindEngineTypes() {
    static const bool bound = (Bind(), true);
    (void)bound;
}

} // namespace lua
