#include "platform/ui/UIProgressBar.h"

#include "platform/engine/serial/Archive.h"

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

void UIProgressBar::Serialize(engine::Archive& ar) {
    ar.Field("value", m_value);
    if (ar.IsReading()) {
        SetValue(m_value);
    }
}

} // namespace ui
