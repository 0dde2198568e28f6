/*
 * Archives the fields of the widget base first, then the texture reference.
 */
#include "platform/ui/UITexture.h"

#include "platform/engine/serial/Archive.h"

namespace ui {

void UITexture::Serialize(engine::Archive& ar) {
    UIWidget::Serialize(ar);
    ar.Field("mainTexture", m_mainTexture);
}

} // namespace ui
