/*
 * Keeps a widget's size in step with its aspect rule. The setters for size, rule and ratio store
 * their value and then call ApplyAspect, which recomputes the derived side from the other one.
 * Loading repairs bad fields first and then does the same; that order matters, since ApplyAspect
 * divides by the ratio and needs it finite and above 0.
 */
#include "platform/ui/UIWidget.h"

#include "platform/base/Errors.h"
#include "platform/engine/serial/Archive.h"

#include <cmath>
#include <limits>
#include <string>

namespace ui {
namespace {

int NonNegative(int size) noexcept {
    return size < 0 ? 0 : size;
}

// Rounds a derived side, keeping it inside the int range even for extreme ratios.
int RoundSize(double size) noexcept {
    constexpr double kMax = std::numeric_limits<int>::max();
    // The negated test also sends NaN to 0.
    if (!(size > 0.0)) {
        return 0;
    }
    // The limit is tested before the cast, because converting a double beyond the int range is
    // undefined. A height of 2000000000 at ratio 2 gives 2147483647.
    return size >= kMax ? std::numeric_limits<int>::max() : static_cast<int>(std::nearbyint(size));
}

} // namespace

void UIWidget::SetWidth(int width) noexcept {
    m_width = NonNegative(width);
    ApplyAspect();
}

void UIWidget::SetHeight(int height) noexcept {
    m_height = NonNegative(height);
    ApplyAspect();
}

// Under BasedOnWidth with ratio 2, a request for 200 x 50 ends as 200 x 100: the given height is
// overwritten.
void UIWidget::SetDimensions(int width, int height) noexcept {
    m_width = NonNegative(width);
    m_height = NonNegative(height);
    ApplyAspect();
}

void UIWidget::SetKeepAspectRatio(AspectRatioSource source) noexcept {
    m_keepAspectRatio = source;
    ApplyAspect();
}

void UIWidget::SetAspectRatio(float aspectRatio) {
    // Checked before anything is stored, so a rejected ratio leaves the old ratio and size in
    // place.
    if (!std::isfinite(aspectRatio) || aspectRatio <= 0.0f) {
        throw engine::ArgumentOutOfRangeException("aspectRatio",
                                                  "The aspect ratio must be a number above 0.");
    }
    m_aspectRatio = aspectRatio;
    ApplyAspect();
}

void UIWidget::Serialize(engine::Archive& ar) {
    ar.Field("color", m_color);
    ar.Field("depth", m_depth);
    ar.Field("width", m_width);
    ar.Field("height", m_height);
    ar.Field("keepAspectRatio", m_keepAspectRatio);
    ar.Field("aspectRatio", m_aspectRatio);
    if (!ar.IsReading()) {
        return;
    }
    if (m_width < 0 || m_height < 0) {
        ar.Warn("a widget size cannot be negative; it becomes 0");
        m_width = NonNegative(m_width);
        m_height = NonNegative(m_height);
    }
    const auto rule = static_cast<int>(m_keepAspectRatio);
    if (rule < 0 || rule > static_cast<int>(AspectRatioSource::BasedOnHeight)) {
        ar.Warn("unknown keepAspectRatio " + std::to_string(rule) + "; the widget keeps Free");
        m_keepAspectRatio = AspectRatioSource::Free;
    }
    if (!std::isfinite(m_aspectRatio) || m_aspectRatio <= 0.0f) {
        ar.Warn("the aspect ratio must be a number above 0; it becomes 1");
        m_aspectRatio = 1.0f;
    }
    // Recomputes a loaded derived side that disagrees with the rule.
    ApplyAspect();
}

void UIWidget::ApplyAspect() noexcept {
    switch (m_keepAspectRatio) {
    case AspectRatioSource::BasedOnHeight:
        // Widened to double because a float cannot hold every int above 16777216 exactly.
        m_width = RoundSize(static_cast<double>(m_height) * m_aspectRatio);
        break;
    case AspectRatioSource::BasedOnWidth:
        m_height = RoundSize(static_cast<double>(m_width) / m_aspectRatio);
        break;
    case AspectRatioSource::Free:
        break;
    }
}

} // namespace ui
