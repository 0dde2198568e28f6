// Fuzz target of the system's own components as object templates carry them (templates come in
// downloaded bundles): every registered component type (effect components, UI helpers, tweens
// and the action runner among them) is reachable. The input picks a few objects and component
// types; the engine writes their default fields, the input then replaces some field values with
// values of every JSON kind, and the template is read, instantiated and run for a few frames.
// The reader may refuse a template with a FormatException; anything else that escapes, and any
// sanitizer report, aborts.
#include "fuzz/common/JsonValues.h"
#include "fuzz/common/QuietLog.h"
#include "platform/base/Errors.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Player.h"
#include "platform/engine/serial/Instantiate.h"
#include "platform/engine/serial/ObjectTree.h"
#include "platform/engine/serial/TypeRegistry.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

using nlohmann::json;

namespace {

// The registered component types, by name.
const std::vector<std::string>& ComponentTypes() {
    static const std::vector<std::string> types = [] {
        std::vector<std::string> names = engine::TypeRegistry::Names();
        std::erase_if(names, [](const std::string& name) {
            const auto* info = engine::TypeRegistry::Find(name);
            return info == nullptr || info->kind != engine::TypeRegistry::Kind::Component;
        });
        std::sort(names.begin(), names.end());
        return names;
    }();
    return types;
}

// A template of objects with the components the input picks, with their fields as the engine
// writes them by default.
json DefaultTemplate(fuzz::Input& in) {
    const auto& types = ComponentTypes();
    std::vector<engine::ObjectPtr<engine::GameObject>> objects;
    std::vector<engine::GameObject*> roots;
    for (int i = 1 + in.Below(2); i > 0; --i) {
        auto object = engine::GameObject::Create("Fuzz");
        object->SetActive(false); // no callbacks while the defaults are written
        if (!objects.empty() && in.Below(2) == 0) {
            object->GetTransform().SetParent(&objects.back()->GetTransform(), false);
        } else {
            roots.push_back(object.Get());
        }
        for (int c = 1 + in.Below(3); c > 0; --c) {
            const auto& type =
                types[static_cast<std::size_t>(in.Byte() << 8 | in.Byte()) % types.size()];
            engine::TypeRegistry::Find(type)->addComponent(*object);
        }
        objects.push_back(object);
    }
    engine::SerialContext context(engine::ReferenceScope::File, "fuzz");
    json document = engine::ObjectTree::Write(roots, context);
    for (auto& object : objects) {
        engine::Object::DestroyImmediate(object);
    }
    return document;
}

// Every components array of the tree, depth first.
void CollectComponents(json& node, std::vector<json*>& out) {
    if (auto components = node.find("components"); components != node.end()) {
        for (json& component : *components) {
            out.push_back(&component);
        }
    }
    if (auto children = node.find("children"); children != node.end()) {
        for (json& child : *children) {
            CollectComponents(child, out);
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::QuietLog();
    if (ComponentTypes().empty()) {
        return 0;
    }
    engine::Player player;
    fuzz::Input in(data, size);
    json document = DefaultTemplate(in);
    std::vector<json*> components;
    for (json& root : document["objects"]) {
        CollectComponents(root, components);
    }
    for (int changes = in.Below(8); changes > 0 && !components.empty(); --changes) {
        json& component = *components[static_cast<std::size_t>(in.Byte()) % components.size()];
        json& fields = component["fields"];
        if (!fields.is_object() || fields.empty()) {
            continue;
        }
        auto field = fields.begin();
        std::advance(field, in.Byte() % fields.size());
        field.value() = fuzz::Value(in, 0);
    }
    if (in.Below(2) == 0) {
        document["objects"][0]["active"] = true;
    }
    engine::ObjectPtr<engine::Prefab> prefab;
    try {
        prefab = engine::Prefab::FromText("Fuzz", document.dump());
    } catch (const engine::FormatException&) {
        return 0;
    }
    engine::ObjectPtr<engine::GameObject> copy = engine::Instantiate(prefab);
    copy->SetActive(true);
    for (int frame = 0; frame < 3; ++frame) {
        player.Step(0.1f);
    }
    return 0;
}
