// A progress bar: a value from 0 (empty) to 1 (full). Its label, when it has one, is a UILabel
// on its object or below it, found by the code that writes it. UISlider is the draggable kind;
// headless, both only keep the value.
#pragma once

#include "platform/engine/Behaviour.h"

namespace engine {
class Archive;
}

namespace ui {

class UIProgressBar : public engine::Behaviour {
public:
    float GetValue() const noexcept { return m_value; }
    // Clamped to 0..1; a value that is not a number gives 0.
    void SetValue(float value) noexcept;

    // Persisted field: "value" (clamped as by SetValue).
    void Serialize(engine::Archive& ar);

private:
    /// Fill fraction, 0..1 (default 0, empty).
    float m_value = 0.0f;
};

class UISlider : public UIProgressBar {};

} // namespace ui
