// The place of a GameObject in the hierarchy and in space: its parent, its ordered children and
// its pose (position, rotation, scale), stored relative to the parent and read in the world as
// well. Every GameObject has exactly one, as its first component; it cannot be added or
// destroyed on its own (a RectTransform may replace it, see RectTransform.h).
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/TransformObserver.h"
#include "platform/engine/math/Matrix4x4.h"
#include "platform/engine/math/Quaternion.h"
#include "platform/engine/math/Vector3.h"

#include <string_view>
#include <vector>

namespace engine {

// What Transform::Rotate turns about: the object's own axes or the world's.
enum class Space { World, Self };

class Transform : public Component {
public:
    // ---- pose relative to the parent (the world for a root) ----
    const Vector3& GetLocalPosition() const noexcept { return m_localPosition; }
    void SetLocalPosition(const Vector3& position) noexcept {
        m_localPosition = position;
        NoticeChange();
    }
    const Quaternion& GetLocalRotation() const noexcept { return m_localRotation; }
    void SetLocalRotation(const Quaternion& rotation) noexcept;
    const Vector3& GetLocalScale() const noexcept { return m_localScale; }
    void SetLocalScale(const Vector3& scale) noexcept {
        m_localScale = scale;
        NoticeChange();
    }
    // Degrees, each normalised to 0..360.
    Vector3 GetLocalEulerAngles() const { return m_localRotation.eulerAngles(); }
    void SetLocalEulerAngles(const Vector3& degrees);

    // ---- pose in the world ----
    Vector3 GetPosition() const;
    void SetPosition(const Vector3& position);
    Quaternion GetRotation() const;
    void SetRotation(const Quaternion& rotation);
    // Degrees, each normalised to 0..360.
    Vector3 GetEulerAngles() const { return GetRotation().eulerAngles(); }
    void SetEulerAngles(const Vector3& degrees);
    // The world scale, ignoring the skew that rotated, non-uniformly scaled parents cause.
    Vector3 GetLossyScale() const;

    // The unit axes of the world rotation. Setting one turns the transform so that the axis
    // points along the (normalised) direction.
    Vector3 Forward() const { return GetRotation() * Vector3::forward; }
    Vector3 Up() const { return GetRotation() * Vector3::up; }
    Vector3 Right() const { return GetRotation() * Vector3::right; }
    void SetForward(const Vector3& direction);
    void SetUp(const Vector3& direction);
    void SetRight(const Vector3& direction);

    // Turns by `degrees` about `axis`: an axis of the object's own space (Self, the default) or
    // of the world, on top of the current rotation.
    void Rotate(const Vector3& axis, float degrees, Space relativeTo = Space::Self);

    Matrix4x4 LocalToWorldMatrix() const;
    Matrix4x4 WorldToLocalMatrix() const { return LocalToWorldMatrix().inverse(); }
    // A point / direction (rotation only) / vector (rotation and scale) from local to world.
    Vector3 TransformPoint(const Vector3& point) const;
    Vector3 TransformDirection(const Vector3& direction) const;
    Vector3 TransformVector(const Vector3& vector) const;
    Vector3 InverseTransformPoint(const Vector3& point) const;
    Vector3 InverseTransformDirection(const Vector3& direction) const;
    Vector3 InverseTransformVector(const Vector3& vector) const;

    // ---- hierarchy ----
    ObjectPtr<Transform> GetParent() const noexcept { return ObjectPtr<Transform>(m_parent); }
    // Moves this transform under `parent` (null: to the root of its scene) as its last child.
    // With worldPositionStays the world pose is kept (the local one changes); without it the
    // local pose is kept. A parent inside this transform's own subtree is refused with
    // ArgumentException. The object's moments run when the move changes whether it is active
    // in the hierarchy.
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

    // Watching: `observer` is told of every change of this transform's world pose (see
    // TransformObserver.h) until removed. Adding one twice tells it twice.
    void AddObserver(TransformObserver& observer);
    void RemoveObserver(TransformObserver& observer) noexcept;

    // Engine-side views, valid until the hierarchy next changes.
    Transform* ParentTransform() const noexcept { return m_parent; }
    const std::vector<Transform*>& Children() const noexcept { return m_children; }

protected:
    Transform() = default;

private:
    friend class World;
    friend class GameObject;
    std::vector<Transform*>& SiblingList() noexcept;
    void CopyFrom(Transform& other) noexcept;
    void NoticeChange() noexcept {
        if (detail::g_transformObserverCount > 0) {
            NotifySubtree();
        }
    }
    void NotifySubtree() noexcept;

    Vector3 m_localPosition = Vector3::zero;
    Quaternion m_localRotation = Quaternion::identity;
    Vector3 m_localScale = Vector3::one;
    Transform* m_parent = nullptr;
    std::vector<Transform*> m_children;
    std::vector<TransformObserver*> m_observers;
};

} // namespace engine
