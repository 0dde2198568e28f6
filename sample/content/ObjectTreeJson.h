// Builds object-tree documents (the engine's scene and template format, see
// platform/engine/SceneFormat.md) for the content builder: objects with local ids, components
// with their persisted fields, children, and references between them by id.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace sample {

// Hands out the local ids of one document.
class TreeIds {
public:
    int Next() { return m_next++; }

private:
    int m_next = 1;
};

// The layer of UI objects.
inline constexpr int kUiLayer = 5;

class TreeObject {
public:
    TreeObject(TreeIds& ids, std::string name, int layer = 0);

    int Id() const noexcept { return m_id; }
    int TransformId() const noexcept { return m_transformId; }
    const std::string& Name() const noexcept { return m_name; }

    TreeObject& SetActive(bool active);
    // Transform values by the format's keys ("localPosition", "sizeDelta", ...).
    TreeObject& SetTransform(const std::string& key, nlohmann::json value);
    // Adds a component; returns its id.
    int AddComponent(TreeIds& ids, std::string type,
                     nlohmann::json fields = nlohmann::json::object());
    // Appends a child and returns it (valid until the next AddChild on this object).
    TreeObject& AddChild(TreeObject child);

    nlohmann::json ToJson() const;

private:
    std::string m_name;
    int m_id;
    int m_transformId;
    int m_layer;
    bool m_active = true;
    nlohmann::json m_transform = nlohmann::json::object();
    std::vector<nlohmann::json> m_components;
    std::vector<TreeObject> m_children;
};

// {"ref": id}
nlohmann::json Ref(int id);
// A whole document of root objects; `name` is left out when empty.
nlohmann::json TreeDocument(const std::vector<TreeObject>& roots, const std::string& name = {});

} // namespace sample
