// A panel: the group of widgets below it, drawn together and optionally clipped to a rectangle.
// Effect components read its clipping mode and final clip region to clip particle materials to
// the same rectangle; scroll views move its clip offset.
#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/math/Vector2.h"
#include "platform/engine/math/Vector4.h"

namespace engine {
class Archive;
}

namespace ui {

enum class UIClipping {
    None = 0,                 // no clipping: the region is the whole view
    TextureMask = 1,          // clipped by a mask texture within the region
    SoftClip = 2,             // clipped to the region with soft (faded) edges
    ConstrainButDontClip = 3, // the region only constrains dragging; nothing is clipped
};

class UIPanel : public engine::Behaviour {
public:
    UIClipping GetClipping() const noexcept { return m_clipping; }
    void SetClipping(UIClipping clipping) noexcept { m_clipping = clipping; }

    // Pixels by which the content is scrolled; moves the clip region with it.
    const engine::Vector2& GetClipOffset() const noexcept { return m_clipOffset; }
    void SetClipOffset(const engine::Vector2& offset) noexcept { m_clipOffset = offset; }

    // The authored region as (centre x, centre y, width, height) in pixels, in panel space.
    const engine::Vector4& GetBaseClipRegion() const noexcept { return m_baseClipRegion; }
    // Throws engine::ArgumentOutOfRangeException for a negative width or height.
    void SetBaseClipRegion(const engine::Vector4& region);

    // Width and height of the faded border of a soft clip, in pixels.
    const engine::Vector2& GetClipSoftness() const noexcept { return m_clipSoftness; }
    // Throws engine::ArgumentOutOfRangeException for a negative component.
    void SetClipSoftness(const engine::Vector2& softness);

    // The region in effect, (centre x, centre y, width, height) in pixels: the base region moved
    // by the clip offset when the panel clips; without clipping, the whole view, centred on 0
    // (the size of the UI root above, or the screen without one).
    engine::Vector4 GetFinalClipRegion() const;

    // Persisted fields: "clipping", "clipOffset", "baseClipRegion", "clipSoftness". Values out of
    // range in the data are reported and replaced by their defaults.
    void Serialize(engine::Archive& ar);

private:
    static constexpr engine::Vector4 kDefaultClipRegion{0.0f, 0.0f, 300.0f, 200.0f};
    static constexpr engine::Vector2 kDefaultClipSoftness{4.0f, 4.0f};

    /// Clipping mode (default None).
    UIClipping m_clipping = UIClipping::None;
    /// Scroll offset in pixels (default 0, 0).
    engine::Vector2 m_clipOffset;
    /// Authored region: centre x, centre y, width, height in pixels (default 0, 0, 300, 200).
    engine::Vector4 m_baseClipRegion = kDefaultClipRegion;
    /// Soft-clip border in pixels (default 4, 4).
    engine::Vector2 m_clipSoftness = kDefaultClipSoftness;
};

} // namespace ui
