// The 32 object layers: their names (project settings, process-wide) and masks of layers. Layer
// 0 is "Default"; the usual built-ins are "TransparentFX" 1, "Ignore Raycast" 2, "Water" 4 and
// "UI" 5; the others start unnamed and are named by the game's settings (or tests).
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

class LayerMask {
public:
    static constexpr int kLayerCount = 32;

    constexpr LayerMask() noexcept = default;
    constexpr explicit LayerMask(std::uint32_t value) noexcept : m_value(value) {}

    constexpr std::uint32_t Value() const noexcept { return m_value; }
    constexpr bool Contains(int layer) const noexcept {
        return layer >= 0 && layer < kLayerCount && ((m_value >> layer) & 1u) != 0;
    }
    friend constexpr bool operator==(LayerMask, LayerMask) = default;

    // The index of the named layer, or -1 when no layer has that name.
    static int NameToLayer(std::string_view name) noexcept;
    // The layer's name; empty for an unnamed layer or an index outside 0..31.
    static std::string LayerToName(int layer);
    // Names a layer (empty text: unnamed). Throws ArgumentOutOfRangeException outside 0..31.
    static void SetLayerName(int layer, std::string name);
    // Puts the built-in names back and clears the others.
    static void ResetLayerNames();
    // The mask of the named layers; unknown names are skipped.
    static LayerMask GetMask(std::initializer_list<std::string_view> names) noexcept;

private:
    std::uint32_t m_value = 0;
};

} // namespace engine
