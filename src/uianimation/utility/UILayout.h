// A layout record (top, left, width, height in UI units, y growing upwards) and the enumerations
// beside it, for the game logic's layout code.
#pragma once

namespace KelvaraUISystem {

enum class UIChildAlignment { UpperLeft = 0, MiddleCenter = 1 };
enum class UIAxis { Vertical = 0, Horizontal = 1 };

class IUILayout {
public:
    virtual ~IUILayout() = default;
    virtual float Top() const = 0;
    virtual void SetTop(float value) = 0;
    virtual float Left() const = 0;
    virtual void SetLeft(float value) = 0;
    virtual float Width() const = 0;
    virtual void SetWidth(float value) = 0;
    virtual float Height() const = 0;
    virtual void SetHeight(float value) = 0;
    virtual float Bottom() const = 0;
    virtual float Right() const = 0;
};

class UILayout : public IUILayout {
public:
    UILayout() = default;
    UILayout(float left_, float top_, float width_, float height_)
        : top(top_), width(width_), height(height_), left(left_) {}

    float Top() const override { return top; }
    void SetTop(float value) override { top = value; }
    float Left() const override { return left; }
    void SetLeft(float value) override { left = value; }
    float Width() const override { return width; }
    void SetWidth(float value) override { width = value; }
    float Height() const override { return height; }
    void SetHeight(float value) override { height = value; }
    // top - height.
    float Bottom() const override { return top - height; }
    // left + width.
    float Right() const override { return left + width; }

    float top = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
    float left = 0.0f;
};

} // namespace KelvaraUISystem
