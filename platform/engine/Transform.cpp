/*
 * Stores only the local pose and works out world values by walking the parent chain on each call;
 * nothing is cached, so the cost grows with depth. World setters convert their value through the
 * parent into local fields, then call NoticeChange, which reaches the observers of the whole
 * subtree. Sibling order is the order of the parent's child vector, or of the scene's root list
 * for a root. Parent changes go through World::Reparent, which can run behaviour hooks before it
 * returns.
 */
#include "platform/engine/Transform.h"

#include "platform/base/Errors.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/engine/World.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// A zero divisor returns the dividend, so a flat parent axis gives no infinity or NaN: 6 / 2 gives
// 3, 6 / 0 gives 6.
float SafeDivide(float a, float b) noexcept {
    return b == 0.0f ? a : a / b;
}
} // namespace

void Transform::SetLocalRotation(const Quaternion& rotation) noexcept {
    // Renormalising in float is not idempotent: a rotation of unit length would drift by an ulp
    // each time it is set, so that a rotation written and read back would not equal itself.
    constexpr float kUnitTolerance = 1e-6f;
    // The dot product is the squared length. NaN fails this comparison too, and so takes the
    // Normalized path.
    const bool unit = std::abs(Quaternion::Dot(rotation, rotation) - 1.0f) <= kUnitTolerance;
    m_localRotation = unit ? rotation : rotation.Normalized();
    NoticeChange();
}

void Transform::SetLocalEulerAngles(const Vector3& degrees) {
    // Through SetLocalRotation, so that angles that are not finite give no NaN rotation.
    SetLocalRotation(Quaternion::Euler(degrees));
}

Vector3 Transform::GetPosition() const {
    return m_parent != nullptr ? m_parent->LocalToWorldMatrix().MultiplyPoint3x4(m_localPosition)
                               : m_localPosition;
}

void Transform::SetPosition(const Vector3& position) {
    m_localPosition =
        m_parent != nullptr ? m_parent->WorldToLocalMatrix().MultiplyPoint3x4(position) : position;
    NoticeChange();
}

Quaternion Transform::GetRotation() const {
    Quaternion rotation = m_localRotation;
    for (const Transform* t = m_parent; t != nullptr; t = t->m_parent) {
        // Each ancestor multiplies from the left, so the root's rotation is applied last.
        rotation = t->m_localRotation * rotation;
    }
    return rotation;
}

void Transform::SetRotation(const Quaternion& rotation) {
    const Quaternion unit = rotation.Normalized();
    // Solves parent * local = world for local. The product is normalised again because rounding in
    // the chain can pull it off unit length.
    m_localRotation = m_parent != nullptr
                          ? (Quaternion::Inverse(m_parent->GetRotation()) * unit).Normalized()
                          : unit;
    NoticeChange();
}

void Transform::SetEulerAngles(const Vector3& degrees) {
    SetRotation(Quaternion::Euler(degrees));
}

Vector3 Transform::GetLossyScale() const {
    Vector3 scale = m_localScale;
    for (const Transform* t = m_parent; t != nullptr; t = t->m_parent) {
        // Multiplies per axis: a local x of 2 under a parent x of 3 gives 6.
        scale = Vector3::Scale(t->m_localScale, scale);
    }
    return scale;
}

void Transform::SetForward(const Vector3& direction) {
    SetRotation(Quaternion::LookRotation(direction));
}

void Transform::SetUp(const Vector3& direction) {
    // Starts from the world axis, not from the current rotation, so an earlier twist about the
    // axis is lost.
    SetRotation(Quaternion::FromToRotation(Vector3::up, direction));
}

void Transform::SetRight(const Vector3& direction) {
    SetRotation(Quaternion::FromToRotation(Vector3::right, direction));
}

void Transform::Rotate(const Vector3& axis, float degrees, Space relativeTo) {
    if (relativeTo == Space::Self) {
        // The side of the multiplication picks the space: on the right the turn happens in the
        // object's own axes, on the left in the world's.
        SetLocalRotation(m_localRotation * Quaternion::AngleAxis(degrees, axis));
    } else {
        SetRotation(Quaternion::AngleAxis(degrees, axis) * GetRotation());
    }
}

Matrix4x4 Transform::LocalToWorldMatrix() const {
    const Matrix4x4 local = Matrix4x4::TRS(m_localPosition, m_localRotation, m_localScale);
    return m_parent != nullptr ? m_parent->LocalToWorldMatrix() * local : local;
}

Vector3 Transform::TransformPoint(const Vector3& point) const {
    return LocalToWorldMatrix().MultiplyPoint3x4(point);
}

Vector3 Transform::TransformDirection(const Vector3& direction) const {
    return GetRotation() * direction;
}

Vector3 Transform::TransformVector(const Vector3& vector) const {
    return LocalToWorldMatrix().MultiplyVector(vector);
}

Vector3 Transform::InverseTransformPoint(const Vector3& point) const {
    return WorldToLocalMatrix().MultiplyPoint3x4(point);
}

Vector3 Transform::InverseTransformDirection(const Vector3& direction) const {
    return Quaternion::Inverse(GetRotation()) * direction;
}

Vector3 Transform::InverseTransformVector(const Vector3& vector) const {
    return WorldToLocalMatrix().MultiplyVector(vector);
}

void Transform::SetParent(ObjectPtr<Transform> parent, bool worldPositionStays) {
    if (!worldPositionStays) {
        World::Require().Reparent(*this, parent.Get());
        NoticeChange();
        return;
    }
    // The world pose must be read before Reparent, while the old parent chain is still in place.
    const Vector3 position = GetPosition();
    const Quaternion rotation = GetRotation();
    const Vector3 scale = GetLossyScale();
    World::Require().Reparent(*this, parent.Get());
    // Reparent returns without moving when either object is being destroyed, and its hooks may
    // move this transform again. The saved pose is restored only if the requested parent is really
    // in place.
    if (m_parent == parent.Get()) {
        SetPosition(position);
        SetRotation(rotation);
        const Vector3 parentScale = m_parent != nullptr ? m_parent->GetLossyScale() : Vector3::one;
        // With a world scale of 6 and a new parent's scale of 2, the local scale becomes 3.
        m_localScale =
            Vector3(SafeDivide(scale.x, parentScale.x), SafeDivide(scale.y, parentScale.y),
                    SafeDivide(scale.z, parentScale.z));
    }
    // The scale was written directly to the field, after SetPosition and SetRotation had sent
    // their notices, so observers need this one to see the final pose.
    NoticeChange();
}

void Transform::CopyFrom(Transform& other) noexcept {
    m_localPosition = other.m_localPosition;
    m_localRotation = other.m_localRotation;
    m_localScale = other.m_localScale;
    NoticeChange();
}

void Transform::AddObserver(TransformObserver& observer) {
    m_observers.push_back(&observer);
    // The global count must match the entries in the observer lists, since NoticeChange skips the
    // walk when it is 0.
    ++detail::g_transformObserverCount;
}

void Transform::RemoveObserver(TransformObserver& observer) noexcept {
    // Removes one entry per call, so an observer added twice needs two removals. An unknown
    // observer changes nothing, the count included.
    auto it = std::find(m_observers.begin(), m_observers.end(), &observer);
    if (it != m_observers.end()) {
        m_observers.erase(it);
        --detail::g_transformObserverCount;
    }
}

void Transform::NotifySubtree() noexcept {
    // These loops walk the live vectors, so a callback must not add or remove observers or
    // children here.
    for (TransformObserver* observer : m_observers) {
        observer->OnTransformChanged(*this);
    }
    for (Transform* child : m_children) {
        child->NotifySubtree();
    }
}

ObjectPtr<Transform> Transform::GetChild(int index) const {
    if (index < 0 || index >= ChildCount()) {
        throw IndexOutOfRangeException("Transform child out of bounds");
    }
    return ObjectPtr<Transform>(m_children[static_cast<std::size_t>(index)]);
}

std::vector<Transform*>& Transform::SiblingList() noexcept {
    // The list depends on m_parent and, for a root, on the object's scene, so fetch it before
    // changing either.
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
    // The index counts positions after the removal: in [A, B, C], moving A to 1 gives [B, A, C].
    // SetAsLastSibling passes 3 there, which is clamped to 2.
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
        // "a/b" looks for "a" and leaves "b"; the last step leaves an empty path, which ends the
        // loop. An empty path at the start therefore returns this transform itself.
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
    // Starts at this transform, so it counts as a child of itself.
    for (const Transform* t = this; t != nullptr; t = t->m_parent) {
        if (t == &ancestor) {
            return true;
        }
    }
    return false;
}

} // namespace engine
