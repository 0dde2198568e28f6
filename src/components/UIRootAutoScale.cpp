/*
 * Compares two width-to-height ratios and sets both fit flags from the result; without a UI root
 * it does nothing.
 */
#include "src/components/UIRootAutoScale.h"

#include "platform/engine/Application.h"
#include "platform/ui/UIRoot.h"

void UIRootAutoScale::Start() {
    const auto root = GetGameObject().GetComponent<ui::UIRoot>();
    if (!root) {
        return;
    }
    const float screen =
        static_cast<float>(engine::Screen::Width()) / static_cast<float>(engine::Screen::Height());
    const float design =
        static_cast<float>(root->GetManualWidth()) / static_cast<float>(root->GetManualHeight());
    // For a 1280x720 design (1.78), 2400x1080 (2.22) fits the height and 1024x768 (1.33) the
    // width.
    root->SetFitHeight(screen >= design);
    root->SetFitWidth(screen < design);
}
