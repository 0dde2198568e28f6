/*
 * Archives the fields of the widget base first, then the label's text.
 */
#include "platform/ui/UILabel.h"

#include "platform/engine/serial/Archive.h"

namespace ui {

void UILabel::Serialize(engine::Archive& ar) {
    UIWidget::Serialize(ar);
    ar.Field("text", m_text);
}

} // namespace ui
