// The position of a GameObject in the hierarchy: its parent, its ordered children and (later)
// its local and world pose. Every GameObject has exactly one, as its first component; it cannot
// be added or destroyed on its own.
#pragma once

#include "platform/engine/Component.h"

#include <string_view>
#include <vector>

namespace engine {

class Transform : public Component {
public:
    ObjectPtr<Transform> GetParent() const noexcept { return ObjectPtr<Transform>(m_parent); }
    // Moves this transform under `parent` (null: to the root of its scene) as its last child.
    // A parent inside this transform's own subtree is refused with ArgumentException. The
    // object's moments run when the move changes whether it is active in the hierarchy.
    void SetParent(ObjectPtr<Transform> parent, bool worldPositionStays = true);

    int ChildCount() const noexcept { return static_cast<int>(m_children.size()); }
    // Throws IndexOutOfRangeException("Transform child out of bounds") for a bad index.
    ObjectPtr<Transform> GetChild(int index) const;

    // Position among the siblings (the scene's roots for a root transform).
    int GetSiblingIndex() const noexcept;
    // Clamped to the valid range, as engines do.
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();

    // Descends by child names separated by '/' (inactive children included); missing when any
    // step has no child of that name. The first matching child wins at each step.
    ObjectPtr<Transform> Find(std::string_view path) const;
    Transform& Root() noexcept;
    bool IsChildOf(const Transform& ancestor) const noexcept;

    // Engine-side views, valid until the hierarchy next changes.
    Transform* ParentTransform() const noexcept { return m_parent; }
    const std::vector<Transform*>& Children() const noexcept { return m_children; }

protected:
    Transform() = default;

private:
    friend class World;
    friend class GameObject;
    std::vector<Transform*>& SiblingList() noexcept;

    Transform* m_parent = nullptr;
    std::vector<Transform*> m_children;
};

} // namespace engine
