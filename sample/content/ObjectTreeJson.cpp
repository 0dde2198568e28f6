#include "sample/content/ObjectTreeJson.h"

namespace sample {

TreeObject::TreeObject(TreeIds& ids, std::string name, int layer)
    : m_name(std::move(name)), m_id(ids.Next()), m_transformId(ids.Next()), m_layer(layer) {}

TreeObject& TreeObject::SetActive(bool active) {
    m_active = active;
    return *this;
}

TreeObject& TreeObject::SetTransform(const std::string& key, nlohmann::json value) {
    m_transform[key] = std::move(value);
    return *this;
}

int TreeObject::AddComponent(TreeIds& ids, std::string type, nlohmann::json fields) {
    const int id = ids.Next();
    m_components.push_back({{"type", std::move(type)}, {"id", id}, {"fields", std::move(fields)}});
    return id;
}

TreeObject& TreeObject::AddChild(TreeObject child) {
    m_children.push_back(std::move(child));
    return m_children.back();
}

nlohmann::json TreeObject::ToJson() const {
    nlohmann::json transform = m_transform;
    transform["id"] = m_transformId;
    nlohmann::json object = {{"name", m_name},         {"id", m_id},
                             {"active", m_active},     {"layer", m_layer},
                             {"transform", transform}, {"components", m_components}};
    nlohmann::json children = nlohmann::json::array();
    for (const TreeObject& child : m_children) {
        children.push_back(child.ToJson());
    }
    object["children"] = std::move(children);
    return object;
}

nlohmann::json Ref(int id) {
    return {{"ref", id}};
}

nlohmann::json TreeDocument(const std::vector<TreeObject>& roots, const std::string& name) {
    nlohmann::json document = {{"version", 1}};
    if (!name.empty()) {
        document["name"] = name;
    }
    nlohmann::json objects = nlohmann::json::array();
    for (const TreeObject& root : roots) {
        objects.push_back(root.ToJson());
    }
    document["objects"] = std::move(objects);
    return document;
}

} // namespace sample
