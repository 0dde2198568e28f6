// A text widget: the text it shows (already localised by whoever sets it). Launcher screens and
// message boxes write it; the terminal status view reads it.
#pragma once

#include "platform/ui/UIWidget.h"

#include <string>
#include <utility>

namespace ui {

class UILabel : public UIWidget {
public:
    const std::string& GetText() const noexcept { return m_text; }
    void SetText(std::string text) { m_text = std::move(text); }

    // Persisted fields: the widget's and "text".
    void Serialize(engine::Archive& ar);

private:
    /// The shown text, UTF-8 (default empty).
    std::string m_text;
};

} // namespace ui
