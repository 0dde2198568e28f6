// The transform of a UI element: a rectangle placed relative to its parent's rectangle by
// anchors (fractions of the parent's size), an anchored position (the pivot's offset from the
// anchor point) and a size delta (the size beyond what the anchors span). It replaces an
// object's Transform: GameObject::AddComponent<RectTransform>() or Create<RectTransform>().
//
// The local position stays the stored truth: the anchored position is read from it, and
// changing the pivot, the anchors or the size delta keeps the anchored position (the local
// position moves). A change of the parent's size does not move the children.
#pragma once

#include "platform/engine/Transform.h"
#include "platform/engine/math/Vector2.h"

namespace engine {

class RectTransform final : public Transform {
public:
    // A rectangle in the transform's own local space (x, y: its lower left corner).
    struct Rect {
        float x = 0.0f;
        float y = 0.0f;
        float width = 0.0f;
        float height = 0.0f;
    };

    // Fractions of the own size, (0.5, 0.5) by default: the point the element turns and scales
    // about, and the point the anchored position places.
    const Vector2& GetPivot() const noexcept { return m_pivot; }
    void SetPivot(const Vector2& pivot);
    // Fractions of the parent's size, (0.5, 0.5) both by default.
    const Vector2& GetAnchorMin() const noexcept { return m_anchorMin; }
    void SetAnchorMin(const Vector2& anchor);
    const Vector2& GetAnchorMax() const noexcept { return m_anchorMax; }
    void SetAnchorMax(const Vector2& anchor);
    // Units; (100, 100) by default.
    const Vector2& GetSizeDelta() const noexcept { return m_sizeDelta; }
    void SetSizeDelta(const Vector2& sizeDelta);
    Vector2 GetAnchoredPosition() const;
    void SetAnchoredPosition(const Vector2& position);

    // The rectangle: size = size delta + anchor span x the parent's rectangle size (a parent
    // without a rectangle counts as size 0).
    Rect GetRect() const;
    float Width() const { return GetRect().width; }
    float Height() const { return GetRect().height; }

private:
    friend class GameObject;
    RectTransform() = default;
    Vector2 ParentSize() const;
    Vector2 ParentMin() const;
    // The anchor point for the current pivot, in the parent's local space.
    Vector2 AnchorReference() const;

    Vector2 m_pivot{0.5f, 0.5f};
    Vector2 m_anchorMin{0.5f, 0.5f};
    Vector2 m_anchorMax{0.5f, 0.5f};
    Vector2 m_sizeDelta{100.0f, 100.0f};
};

} // namespace engine
