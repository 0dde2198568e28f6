/*
 * Turns trees of scene objects into JSON documents and back. Writing goes over the trees twice,
 * first to hand out local ids and then to write the content; building validates the document,
 * creates the objects and components, and only then fills their fields. Both directions are split
 * this way so that a reference can point at an object that comes later in the document. The
 * SerialContext carries the ids from one pass to the next, and the pose goes through one struct in
 * both directions.
 */
#include "platform/engine/serial/ObjectTree.h"

#include "platform/base/Errors.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/TypeName.h"
#include "platform/engine/World.h"
#include "platform/engine/serial/JsonArchive.h"
#include "platform/engine/serial/TypeRegistry.h"

#include <optional>
#include <string>
#include <unordered_set>

namespace engine {

using nlohmann::json;

namespace {

constexpr const char* kRectTransformType = "RectTransform";

// Gives null for an absent key, and also for a node that is no object, since find then yields
// end(). The pointer leads into `node`, so it holds only while the document stays alive and
// unchanged.
const json* Member(const json& node, const char* key) {
    auto it = node.find(key);
    return it == node.end() ? nullptr : &*it;
}

// The pose of a transform as persisted fields. Reading applies a rectangle's pivot, anchors and
// size first (they move the local position), then the local position, which is the stored truth,
// then an anchored position when the data gives one.
struct TransformFields {
    // A reference to the live transform: the struct is made for one archive call and stores no
    // pose itself.
    Transform& transform;

    // Writing puts the values into local variables for Field; reading goes through the transform's
    // setters, in an order that matters.
    void Serialize(Archive& ar) {
        auto* rect = dynamic_cast<RectTransform*>(&transform);
        if (ar.IsWriting()) {
            Vector3 position = transform.GetLocalPosition();
            Quaternion rotation = transform.GetLocalRotation();
            Vector3 scale = transform.GetLocalScale();
            ar.Field("localPosition", position);
            ar.Field("localRotation", rotation);
            ar.Field("localScale", scale);
            if (rect != nullptr) {
                Vector2 pivot = rect->GetPivot();
                Vector2 anchorMin = rect->GetAnchorMin();
                Vector2 anchorMax = rect->GetAnchorMax();
                Vector2 sizeDelta = rect->GetSizeDelta();
                ar.Field("pivot", pivot);
                ar.Field("anchorMin", anchorMin);
                ar.Field("anchorMax", anchorMax);
                ar.Field("sizeDelta", sizeDelta);
            }
            return;
        }
        if (rect != nullptr) {
            ReadInto(ar, "pivot", *rect, &RectTransform::GetPivot, &RectTransform::SetPivot);
            ReadInto(ar, "anchorMin", *rect, &RectTransform::GetAnchorMin,
                     &RectTransform::SetAnchorMin);
            ReadInto(ar, "anchorMax", *rect, &RectTransform::GetAnchorMax,
                     &RectTransform::SetAnchorMax);
            ReadInto(ar, "sizeDelta", *rect, &RectTransform::GetSizeDelta,
                     &RectTransform::SetSizeDelta);
        }
        ReadInto(ar, "localPosition", transform, &Transform::GetLocalPosition,
                 &Transform::SetLocalPosition);
        if (rect != nullptr) {
            // The writing branch does not produce this field, so it comes only from data made
            // elsewhere. It starts empty: when the field is missing, the local position read just
            // before stands.
            std::optional<Vector2> anchored;
            ar.Field("anchoredPosition", anchored);
            if (anchored) {
                rect->SetAnchoredPosition(*anchored);
            }
        }
        // The quaternion takes precedence. Euler angles are looked up only when no quaternion was
        // read, so data that gives both uses localRotation and ignores localEulerAngles.
        std::optional<Quaternion> rotation;
        ar.Field("localRotation", rotation);
        if (rotation) {
            transform.SetLocalRotation(*rotation);
        } else {
            std::optional<Vector3> euler;
            ar.Field("localEulerAngles", euler);
            if (euler) {
                transform.SetLocalEulerAngles(*euler);
            }
        }
        ReadInto(ar, "localScale", transform, &Transform::GetLocalScale, &Transform::SetLocalScale);
    }

    // Reads one value that the data may lack, starting from the current one (so that a vector
    // given in part keeps its other components).
    template <class Target, class V, class Setter>
    static void ReadInto(Archive& ar, const char* name, Target& target,
                         const V& (Target::*get)() const noexcept, Setter set) {
        // A missing field leaves the current value in place, which is then set again unchanged.
        // The setter is skipped only when the optional comes back empty.
        std::optional<V> value = (target.*get)();
        ar.Field(name, value);
        if (value) {
            (target.*set)(*value);
        }
    }
};

// ---- validation ----

class Validator {
public:
    // Stops at the first problem by throwing. Builder relies on this check: it takes names, types,
    // layers and flags out of the nodes without testing their JSON types again.
    void Document(const json& document) {
        if (!document.is_object()) {
            Fail("", "the document is not a JSON object");
        }
        // A missing version is accepted. A present one must be the integer 1, so both 1.0 and "1"
        // are refused.
        if (const json* version = Member(document, "version")) {
            if (!version->is_number_integer() ||
                version->get<std::int64_t>() != ObjectTree::kVersion) {
                Fail("version", "unsupported format version " + version->dump() +
                                    " (this engine "
                                    "reads version " +
                                    std::to_string(ObjectTree::kVersion) + ")");
            }
        }
        const json* objects = Member(document, "objects");
        if (objects == nullptr || !objects->is_array()) {
            Fail("", "the document has no \"objects\" list");
        }
        // The path grows on the way down, as in "objects[0] ('Root').children[2]", so that a
        // message leads to the entry at fault. Roots count as depth 1.
        for (std::size_t i = 0; i < objects->size(); ++i) {
            CheckObject((*objects)[i], "objects[" + std::to_string(i) + "]", 1);
        }
    }

private:
    // An empty `where` means the document as a whole, and the message then has no path in front.
    [[noreturn]] static void Fail(const std::string& where, const std::string& what) {
        throw FormatException(where.empty() ? what : where + ": " + what);
    }

    // An id is optional, but objects, transforms and components share one number space across the
    // whole document. An object with id 3 and a transform with id 3 are refused, because a local
    // reference to 3 would then have two targets.
    void Id(const json& node, const std::string& where) {
        const json* id = Member(node, "id");
        if (id == nullptr) {
            return;
        }
        if (!id->is_number_integer()) {
            Fail(where, "\"id\" must be an integer");
        }
        if (!m_ids.insert(id->get<std::int64_t>()).second) {
            Fail(where, "the local id " + id->dump() + " is used twice");
        }
    }

    void CheckObject(const json& node, const std::string& where, int depth) {
        // With kMaxDepth at 512, an object on level 512 passes and one on level 513 throws. This
        // bounds the recursion here and in BuildObject, which Build runs only after validation.
        if (depth > ObjectTree::kMaxDepth) {
            Fail(where, "objects are nested deeper than " + std::to_string(ObjectTree::kMaxDepth) +
                            " levels");
        }
        if (!node.is_object()) {
            Fail(where, "an object entry must be a JSON object");
        }
        const json* name = Member(node, "name");
        if (name == nullptr || !name->is_string()) {
            Fail(where, "the object has no \"name\" text");
        }
        const std::string at = where + " ('" + name->get<std::string>() + "')";
        Id(node, at);
        if (const json* active = Member(node, "active");
            active != nullptr && !active->is_boolean()) {
            Fail(at, "\"active\" must be true or false");
        }
        if (const json* layer = Member(node, "layer")) {
            if (!layer->is_number_integer() || layer->get<std::int64_t>() < 0 ||
                layer->get<std::int64_t>() > 31) {
                Fail(at, "\"layer\" must be an integer from 0 to 31");
            }
        }
        if (const json* transform = Member(node, "transform")) {
            if (!transform->is_object()) {
                Fail(at, "\"transform\" must be a JSON object");
            }
            // The type may be left out, which means a plain transform. Anything else than the two
            // known names is refused, including values that are not text.
            if (const json* type = Member(*transform, "type");
                type != nullptr && *type != "Transform" && *type != kRectTransformType) {
                Fail(at, "unknown transform type " + type->dump());
            }
            Id(*transform, at + ".transform");
        }
        if (const json* components = Member(node, "components")) {
            if (!components->is_array()) {
                Fail(at, "\"components\" must be a list");
            }
            for (std::size_t i = 0; i < components->size(); ++i) {
                CheckComponent((*components)[i], at + ".components[" + std::to_string(i) + "]");
            }
        }
        if (const json* children = Member(node, "children")) {
            if (!children->is_array()) {
                Fail(at, "\"children\" must be a list");
            }
            for (std::size_t i = 0; i < children->size(); ++i) {
                CheckObject((*children)[i], at + ".children[" + std::to_string(i) + "]", depth + 1);
            }
        }
    }

    void CheckComponent(const json& node, const std::string& where) {
        if (!node.is_object()) {
            Fail(where, "a component entry must be a JSON object");
        }
        // Only the form of the name is checked. Whether the type is registered is settled in
        // BuildObject, which drops an unknown component with a warning while the rest of the
        // document still loads.
        const json* type = Member(node, "type");
        if (type == nullptr || !type->is_string() || type->get_ref<const std::string&>().empty()) {
            Fail(where, "the component has no \"type\" name");
        }
        Id(node, where);
        if (const json* enabled = Member(node, "enabled");
            enabled != nullptr && !enabled->is_boolean()) {
            Fail(where, "\"enabled\" must be true or false");
        }
        if (const json* fields = Member(node, "fields");
            fields != nullptr && !fields->is_object()) {
            Fail(where, "\"fields\" must be a JSON object");
        }
    }

    // Ids met so far. Validate makes a new Validator for each call, so separate documents may use
    // the same numbers.
    std::unordered_set<std::int64_t> m_ids;
};

// ---- building ----

class Builder {
public:
    // Call Root for each root first and ReadFields once afterwards. Between the two, the pending
    // lists point into the document, which must stay in place and unchanged.
    explicit Builder(SerialContext& context) : m_context(context) {}

    // The roots made so far (also when a later step fails).
    const std::vector<ObjectPtr<GameObject>>& Roots() const noexcept { return m_roots; }

    void Root(const json& node, Transform* parent) { BuildObject(node, parent, true); }

    // Second pass, once every object exists, so that references in any direction resolve.
    void ReadFields() {
        // Transforms are filled before the first component is read, so a component's own reading
        // code finds the poses of the whole document in place. Entries whose pointer gives null by
        // now are skipped.
        for (const PendingTransform& t : m_transforms) {
            if (Transform* transform = t.transform.Get()) {
                JsonArchive::ReadWith(
                    *t.node, m_context,
                    [&](Archive& ar) {
                        TransformFields fields{*transform};
                        ar.Value(fields);
                    },
                    t.label);
            }
        }
        // The list has the order of creation: an object's components come before those of its
        // children, because BuildObject queues its own before it descends.
        for (const PendingComponent& c : m_components) {
            if (engine::Component* component = c.component.Get()) {
                JsonArchive::ReadWith(
                    *c.fields, m_context, [&](Archive& ar) { c.info->serialize(*component, ar); },
                    c.label);
            }
        }
    }

private:
    void BuildObject(const json& node, Transform* parent, bool root) {
        // Indexing a const node requires the key to exist, and get_ref requires text; validation
        // has established both.
        const std::string& name = node["name"].get_ref<const std::string&>();
        ObjectPtr<GameObject> created = GameObject::Create(name);
        // Recorded right after creation, so that if a later step throws, Build can reach the
        // partly built tree through its root and destroy it.
        if (root) {
            m_roots.push_back(created);
        }
        GameObject& go = *created;
        // Parenting happens here and the pose is read only in ReadFields, so the stored local
        // values are applied under the final parent.
        if (parent != nullptr) {
            go.GetTransform().SetParent(ObjectPtr<Transform>(parent), false);
        }
        if (const json* layer = Member(node, "layer")) {
            go.SetLayer(layer->get<int>());
        }
        // Only an explicit false has an effect; with true or no entry the object stays as it was
        // created.
        if (const json* active = Member(node, "active");
            active != nullptr && !active->get<bool>()) {
            go.SetActive(false);
        }
        Bind(node, go);

        // Used where `transform` or `fields` is absent, so that the entry is still queued and
        // read, just with no data. It is static because the queue keeps its address after this
        // call returns.
        static const json kNoFields = json::object();
        const json* transform = Member(node, "transform");
        if (transform != nullptr) {
            // The rectangle is added before Bind and before the transform is queued, so that both
            // take the transform the object has from then on.
            if (const json* type = Member(*transform, "type");
                type && *type == kRectTransformType) {
                go.AddComponent<RectTransform>();
            }
            Bind(*transform, go.GetTransform());
        }
        m_transforms.push_back({ObjectPtr<Transform>(&go.GetTransform()),
                                transform != nullptr ? transform : &kNoFields,
                                Label(go, "transform")});

        if (const json* components = Member(node, "components")) {
            for (const json& entry : *components) {
                const std::string& type = entry["type"].get_ref<const std::string&>();
                const TypeRegistry::TypeInfo* info = TypeRegistry::Find(type);
                // The `continue` passes over Bind as well, so the id of a skipped component stays
                // unbound. The object itself and its other components are built as usual.
                if (info == nullptr || info->kind != TypeRegistry::Kind::Component) {
                    m_context.Warn(Label(go, type), info == nullptr
                                                        ? "no component type of this name is "
                                                          "registered; the component is skipped"
                                                        : "this type is not a component; skipped");
                    continue;
                }
                Component& component = info->addComponent(go);
                Bind(entry, component);
                // For a component that is no Behaviour the flag is ignored. The placement scope in
                // Build is still holding back the enable moments, so a component stored as
                // disabled has its flag set before they run.
                if (const json* enabled = Member(entry, "enabled")) {
                    if (auto* behaviour = dynamic_cast<Behaviour*>(&component)) {
                        behaviour->SetEnabled(enabled->get<bool>());
                    }
                }
                const json* fields = Member(entry, "fields");
                m_components.push_back({ObjectPtr<engine::Component>(&component), info,
                                        fields != nullptr ? fields : &kNoFields, Label(go, type)});
            }
        }
        // Children come last, depth first and in list order. By now the object has its final
        // transform, rectangle or plain, for them to be placed under.
        if (const json* children = Member(node, "children")) {
            for (const json& child : *children) {
                BuildObject(child, &go.GetTransform(), false);
            }
        }
    }

    // Work left for ReadFields. `node` points into the document or at kNoFields; the label is
    // stored as a string because the archive only gets a view of it.
    struct PendingTransform {
        ObjectPtr<Transform> transform;
        const json* node;
        std::string label;
    };
    // `info` is the registry entry found during creation, kept so that ReadFields calls the
    // matching serialize function without a second lookup by name.
    struct PendingComponent {
        ObjectPtr<engine::Component> component;
        const TypeRegistry::TypeInfo* info;
        const json* fields;
        std::string label;
    };

    // An object without an id is built all the same, but no local reference in the data can name
    // it.
    void Bind(const json& node, const engine::Object& object) {
        if (const json* id = Member(node, "id")) {
            m_context.BindLocal(id->get<std::int64_t>(), object);
        }
    }

    // "Root/Child:Type", for warnings.
    static std::string Label(const GameObject& go, const std::string& what) {
        std::string path = go.GetName();
        // Each ancestor's name goes in front: for Hand under Arm under Body the path grows from
        // "Hand" to "Arm/Hand" to "Body/Arm/Hand". If Build was given a parent, the names above
        // the new root appear too.
        for (Transform* t = go.GetTransform().ParentTransform(); t != nullptr;
             t = t->ParentTransform()) {
            path = t->GetGameObject().GetName() + "/" + path;
        }
        return path + ":" + what;
    }

    SerialContext& m_context;
    std::vector<ObjectPtr<GameObject>> m_roots;
    std::vector<PendingTransform> m_transforms;
    std::vector<PendingComponent> m_components;
};

// ---- writing ----

class Writer {
public:
    // AssignIds must have run for all roots before the first WriteObject, because a field may
    // refer to an object that is written later and needs its id by then.
    explicit Writer(SerialContext& context) : m_context(context) {}

    // Numbers depth first: object, transform, components, then children. A root with one
    // registered component gets 1, 2 and 3, and its bare child gets 4 and 5.
    void AssignIds(GameObject& go) {
        m_context.AddLocal(go, m_next++);
        m_context.AddLocal(go.GetTransform(), m_next++);
        for (std::size_t i = 0; i < go.ComponentCount(); ++i) {
            Component& c = go.ComponentAt(i);
            // This test must agree with the skips in WriteObject. The transform already has its
            // id, and a component of an unregistered type is not written, so an id for it would
            // name an entry the document lacks.
            if (dynamic_cast<Transform*>(&c) == nullptr && TypeRegistry::FindFor(c) != nullptr) {
                m_context.AddLocal(c, m_next++);
            }
        }
        for (Transform* child : go.GetTransform().Children()) {
            AssignIds(child->GetGameObject());
        }
    }

    // Looks up the ids that AssignIds gave out and assigns none itself, so the tree must not
    // change between the two calls.
    json WriteObject(GameObject& go) {
        json node = json::object();
        node["name"] = go.GetName();
        node["id"] = m_context.LocalIdOf(go);
        node["active"] = go.ActiveSelf();
        node["layer"] = go.GetLayer();

        Transform& transform = go.GetTransform();
        json t = json::object();
        // Only a rectangle gets a type entry; BuildObject treats its absence as a plain transform.
        if (dynamic_cast<RectTransform*>(&transform) != nullptr) {
            t["type"] = kRectTransformType;
        }
        t["id"] = m_context.LocalIdOf(transform);
        const std::string transformLabel = go.GetName() + ":transform";
        JsonArchive::WriteWith(
            t, m_context,
            [&](Archive& ar) {
                TransformFields fields{transform};
                ar.Value(fields);
            },
            transformLabel);
        node["transform"] = std::move(t);

        json components = json::array();
        for (std::size_t i = 0; i < go.ComponentCount(); ++i) {
            Component& c = go.ComponentAt(i);
            // The transform has its own entry above; listing it again would repeat its id, which
            // Validate refuses.
            if (dynamic_cast<Transform*>(&c) != nullptr) {
                continue;
            }
            const TypeRegistry::TypeInfo* info = TypeRegistry::FindFor(c);
            if (info == nullptr) {
                m_context.Warn(go.GetName(), "a component of the unregistered type " +
                                                 TypeName(typeid(c)) + " is not written");
                continue;
            }
            json entry = json::object();
            entry["type"] = info->name;
            entry["id"] = m_context.LocalIdOf(c);
            if (auto* behaviour = dynamic_cast<Behaviour*>(&c)) {
                entry["enabled"] = behaviour->IsEnabled();
            }
            json fields = json::object();
            const std::string label = go.GetName() + ":" + info->name;
            JsonArchive::WriteWith(
                fields, m_context, [&](Archive& ar) { info->serialize(c, ar); }, label);
            entry["fields"] = std::move(fields);
            components.push_back(std::move(entry));
        }
        node["components"] = std::move(components);

        json children = json::array();
        for (Transform* child : transform.Children()) {
            children.push_back(WriteObject(child->GetGameObject()));
        }
        node["children"] = std::move(children);
        return node;
    }

private:
    SerialContext& m_context;
    // The next free id. It runs on from root to root, which keeps ids unique within the document.
    std::int64_t m_next = 1;
};

} // namespace

void ObjectTree::Validate(const json& document) {
    Validator().Document(document);
}

std::vector<ObjectPtr<GameObject>> ObjectTree::Build(const json& document, SerialContext& context,
                                                     Transform* parent) {
    // Comes before anything is created, so a malformed document throws without leaving a trace in
    // the scene.
    Validate(document);
    // Nests inside the scope that Instantiate holds, so there the creation moments wait for the
    // renaming too. With no outer scope they run when this function ends. It is opened before the
    // try block, so it still holds while the catch block destroys the roots.
    PlacementScope placement;
    Builder builder(context);
    try {
        for (const json& node : document["objects"]) {
            builder.Root(node, parent);
        }
        // One call for all roots, so a component under the first root can refer to an object under
        // the last.
        builder.ReadFields();
    } catch (...) {
        // Nothing half-built stays behind; no creation moment has run yet for any of it.
        for (const ObjectPtr<GameObject>& root : builder.Roots()) {
            Object::DestroyImmediate(root);
        }
        throw;
    }
    return builder.Roots();
}

// The pointers in `roots` must not be null. An empty list gives a document with version 1 and an
// empty "objects" list, which Validate accepts.
json ObjectTree::Write(const std::vector<GameObject*>& roots, SerialContext& context) {
    Writer writer(context);
    for (GameObject* root : roots) {
        writer.AssignIds(*root);
    }
    json objects = json::array();
    for (GameObject* root : roots) {
        objects.push_back(writer.WriteObject(*root));
    }
    return json{{"version", kVersion}, {"objects", std::move(objects)}};
}

} // namespace engine
