/*
 * Keeps a panel's clip settings in range and works out the region in effect. The setters throw on
 * a negative size before they store anything, while loading repairs bad data with a warning, so
 * neither path keeps a size below zero. GetFinalClipRegion combines the stored region and offset
 * anew on each call.
 */
#include "platform/ui/UIPanel.h"

#include "platform/base/Errors.h"
#include "platform/engine/Application.h"
#include "platform/engine/serial/Archive.h"
#include "platform/ui/UIRoot.h"

#include <string>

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

void UIPanel::Serialize(engine::Archive& ar) {
    ar.Field("clipping", m_clipping);
    ar.Field("clipOffset", m_clipOffset);
    ar.Field("baseClipRegion", m_baseClipRegion);
    ar.Field("clipSoftness", m_clipSoftness);
    if (!ar.IsReading()) {
        return;
    }
    // Compared as an integer, because data can hold a number that names no mode: 4 is past the
    // last one and becomes None.
    const auto mode = static_cast<int>(m_clipping);
    if (mode < 0 || mode > static_cast<int>(UIClipping::ConstrainButDontClip)) {
        ar.Warn("unknown clipping " + std::to_string(mode) + "; the panel does not clip");
        m_clipping = UIClipping::None;
    }
    // One negative side replaces the whole region, centre included: (10, 20, -5, 50) becomes (0,
    // 0, 300, 200).
    if (m_baseClipRegion.z < 0.0f || m_baseClipRegion.w < 0.0f) {
        ar.Warn("the clip region's size cannot be negative; the default region is used");
        m_baseClipRegion = kDefaultClipRegion;
    }
    if (m_clipSoftness.x < 0.0f || m_clipSoftness.y < 0.0f) {
        ar.Warn("the clip softness cannot be negative; the default softness is used");
        m_clipSoftness = kDefaultClipSoftness;
    }
}

engine::Vector4 UIPanel::GetFinalClipRegion() const {
    // Only the centre moves: base (0, 0, 300, 200) with offset (0, -50) gives (0, -50, 300, 200).
    // ConstrainButDontClip takes this branch too.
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
