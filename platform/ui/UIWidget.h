// The base of every drawn UI element (texture, sprite, label): a tint colour whose alpha is the
// widget's own alpha, a depth that orders widgets of a panel, and a pixel size with an optional
// aspect rule. Headless: nothing is drawn, the state is kept for the code and tweens that read
// and write it.
#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/math/Color.h"

namespace engine {
class Archive;
}

namespace ui {

// Which side of a widget follows the other to keep its aspect ratio.
enum class AspectRatioSource {
    Free = 0,          // width and height are independent
    BasedOnWidth = 1,  // height = width / aspect ratio
    BasedOnHeight = 2, // width = height x aspect ratio
};

class UIWidget : public engine::Behaviour {
public:
    const engine::Color& GetColor() const noexcept { return m_color; }
    void SetColor(const engine::Color& color) noexcept { m_color = color; }

    // The widget's own alpha: the alpha of its colour.
    float GetAlpha() const noexcept { return m_color.a; }
    void SetAlpha(float alpha) noexcept { m_color.a = alpha; }

    int GetDepth() const noexcept { return m_depth; }
    void SetDepth(int depth) noexcept { m_depth = depth; }

    // Size in pixels, never negative (a negative request gives 0). With an aspect rule the
    // derived side always follows the other one, so setting the derived side alone changes
    // nothing.
    int GetWidth() const noexcept { return m_width; }
    int GetHeight() const noexcept { return m_height; }
    void SetWidth(int width) noexcept;
    void SetHeight(int height) noexcept;
    void SetDimensions(int width, int height) noexcept;

    AspectRatioSource GetKeepAspectRatio() const noexcept { return m_keepAspectRatio; }
    // Applies the rule at once.
    void SetKeepAspectRatio(AspectRatioSource source) noexcept;
    float GetAspectRatio() const noexcept { return m_aspectRatio; }
    // Width / height; applied at once when a rule is set. Throws
    // engine::ArgumentOutOfRangeException for a value that is not a finite number above 0.
    void SetAspectRatio(float aspectRatio);

    // Persisted fields: "color", "depth", "width", "height", "keepAspectRatio", "aspectRatio".
    // Values out of range in the data are reported and replaced as the setters would.
    void Serialize(engine::Archive& ar);

protected:
    UIWidget() = default;

private:
    void ApplyAspect() noexcept;

    /// Tint colour, alpha included (default opaque white).
    engine::Color m_color = engine::Color::white;
    /// Drawing order within the panel; higher is drawn on top (default 0).
    int m_depth = 0;
    /// Size in pixels (default 100 x 100).
    int m_width = 100;
    int m_height = 100;
    /// Aspect rule (default Free) and its width / height ratio (default 1).
    AspectRatioSource m_keepAspectRatio = AspectRatioSource::Free;
    float m_aspectRatio = 1.0f;
};

} // namespace ui
