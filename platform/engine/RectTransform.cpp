/*
 * The rectangle and the anchored position are computed on each call from the pivot, anchors, size
 * delta and local position, with nothing cached. A parent's rectangle depends on its own parent's,
 * so a query climbs the chain until a parent is not a RectTransform.
 */
#include "platform/engine/RectTransform.h"

namespace engine {

Vector2 RectTransform::ParentSize() const {
    if (const auto* parent = dynamic_cast<const RectTransform*>(ParentTransform())) {
        const Rect rect = parent->GetRect();
        return Vector2(rect.width, rect.height);
    }
    return Vector2(0.0f, 0.0f);
}

Vector2 RectTransform::ParentMin() const {
    if (const auto* parent = dynamic_cast<const RectTransform*>(ParentTransform())) {
        const Rect rect = parent->GetRect();
        return Vector2(rect.x, rect.y);
    }
    return Vector2(0.0f, 0.0f);
}

Vector2 RectTransform::AnchorReference() const {
    const Vector2 size = ParentSize();
    const Vector2 min = ParentMin();
    // The pivot picks a point within the anchor span: anchors 0 and 1 with pivot 0.25 give 0.25 of
    // the parent's size.
    const Vector2 anchor = m_anchorMin + Vector2::Scale(m_anchorMax - m_anchorMin, m_pivot);
    return min + Vector2::Scale(anchor, size);
}

Vector2 RectTransform::GetAnchoredPosition() const {
    const Vector3& local = GetLocalPosition();
    return Vector2(local.x, local.y) - AnchorReference();
}

void RectTransform::SetAnchoredPosition(const Vector2& position) {
    const Vector2 reference = AnchorReference();
    const Vector3& local = GetLocalPosition();
    SetLocalPosition(Vector3(reference.x + position.x, reference.y + position.y, local.z));
}

void RectTransform::SetPivot(const Vector2& pivot) {
    // Read before the pivot changes, because the anchor reference depends on it; read afterwards,
    // the old offset would be lost.
    const Vector2 anchored = GetAnchoredPosition();
    m_pivot = pivot;
    SetAnchoredPosition(anchored);
}

void RectTransform::SetAnchorMin(const Vector2& anchor) {
    const Vector2 anchored = GetAnchoredPosition();
    m_anchorMin = anchor;
    SetAnchoredPosition(anchored);
}

void RectTransform::SetAnchorMax(const Vector2& anchor) {
    const Vector2 anchored = GetAnchoredPosition();
    m_anchorMax = anchor;
    SetAnchoredPosition(anchored);
}

void RectTransform::SetSizeDelta(const Vector2& sizeDelta) {
    m_sizeDelta = sizeDelta;
}

RectTransform::Rect RectTransform::GetRect() const {
    // Anchors 0 and 1, size delta -20 and a parent 200 wide give width 180; pivot 0.5 then puts x
    // at -90.
    const Vector2 size = m_sizeDelta + Vector2::Scale(m_anchorMax - m_anchorMin, ParentSize());
    return Rect{-m_pivot.x * size.x, -m_pivot.y * size.y, size.x, size.y};
}

} // namespace engine
