#include "platform/ui/UIPanel.h"

#include "platform/engine/Application.h"
#include "platform/engine/Errors.h"
#include "platform/ui/UIRoot.h"

namespace ui {

void UIPanel::SetBaseClipRegion(const engine::Vector4& region) {
    if (region.z < 0.0f || region.w < 0.0f) {
        throw engine::ArgumentOutOfRangeException("region",
                                                  "The clip region's size cannot be negative.");
    }
    m_baseClipRegion = region;
}

void UIPanel::SetClipSoftness(const engine::Vector2& softness) {
    if (softness.x < 0.0f || softness.y < 0.0f) {
        throw engine::ArgumentOutOfRangeException("softness",
                                                  "The clip softness cannot be negative.");
    }
    m_clipSoftness = softness;
}

engine::Vector4 UIPanel::GetFinalClipRegion() const {
    if (m_clipping != UIClipping::None) {
        return {m_baseClipRegion.x + m_clipOffset.x, m_baseClipRegion.y + m_clipOffset.y,
                m_baseClipRegion.z, m_baseClipRegion.w};
    }
    if (auto root = GetComponentInParent<UIRoot>(true)) {
        return {0.0f, 0.0f, static_cast<float>(root->GetActiveWidth()),
                static_cast<float>(root->GetActiveHeight())};
    }
    return {0.0f, 0.0f, static_cast<float>(engine::Screen::Width()),
            static_cast<float>(engine::Screen::Height())};
}

} // namespace ui
