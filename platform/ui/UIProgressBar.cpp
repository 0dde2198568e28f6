#include "platform/ui/UIProgressBar.h"

namespace ui {

void UIProgressBar::SetValue(float value) noexcept {
    // Written so that NaN, which fails every comparison, ends as 0.
    if (!(value > 0.0f)) {
        m_value = 0.0f;
    } else if (value > 1.0f) {
        m_value = 1.0f;
    } else {
        m_value = value;
    }
}

} // namespace ui
