#include "platform/ui/UIWidget.h"

#include "platform/engine/Errors.h"

#include <cmath>
#include <limits>

namespace ui {
namespace {

int NonNegative(int size) noexcept {
    return size < 0 ? 0 : size;
}

// Rounds a derived side, keeping it inside the int range even for extreme ratios.
int RoundSize(double size) noexcept {
    constexpr double kMax = std::numeric_limits<int>::max();
    if (!(size > 0.0)) {
        return 0;
    }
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
    if (!std::isfinite(aspectRatio) || aspectRatio <= 0.0f) {
        throw engine::ArgumentOutOfRangeException("aspectRatio",
                                                  "The aspect ratio must be a number above 0.");
    }
    m_aspectRatio = aspectRatio;
    ApplyAspect();
}

void UIWidget::ApplyAspect() noexcept {
    switch (m_keepAspectRatio) {
    case AspectRatioSource::BasedOnHeight:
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
