/*
 * Paints a loading background pixel by pixel as opaque RGBA and hands the buffer to the PNG
 * encoder. The picture depends only on the two arguments and the constant colour tables, so equal
 * arguments give equal pixels.
 */
#include "sample/content/Backgrounds.h"

#include "platform/base/Errors.h"
#include "sample/content/PngEncoder.h"

#include <array>
#include <cstdint>

namespace sample {

io::Bytes BackgroundPng(int index, int variant) {
    if (index < 1 || index > 3) {
        throw engine::ArgumentOutOfRangeException("index");
    }
    // A dusk gradient per index: violet, teal, amber; the variant shifts the bands.
    static constexpr std::array<std::array<int, 3>, 3> kTop = {
        {{90, 40, 160}, {20, 120, 130}, {200, 120, 30}}};
    static constexpr std::array<std::array<int, 3>, 3> kBottom = {
        {{20, 10, 40}, {5, 30, 40}, {60, 20, 10}}};
    const auto& top = kTop[static_cast<std::size_t>(index - 1)];
    const auto& bottom = kBottom[static_cast<std::size_t>(index - 1)];

    io::Bytes rgba(std::size_t{kBackgroundWidth} * kBackgroundHeight * 4);
    std::size_t i = 0;
    for (unsigned y = 0; y < kBackgroundHeight; ++y) {
        for (unsigned x = 0; x < kBackgroundWidth; ++x) {
            // Runs from 0 in the top row to 255 in the last, so both table colours appear unmixed
            // at the edges. Row 17 gives 17 * 255 / 35 = 123, and index 1 then has red (90 * 132 +
            // 20 * 123) / 255 = 56, or 96 in a glowing column.
            const int t = static_cast<int>(y * 255 / (kBackgroundHeight - 1));
            // Floor lights: every eighth column glows a little, shifted by the variant.
            const int glow = ((x + static_cast<unsigned>(variant) * 3) % 8 == 0) ? 40 : 0;
            for (std::size_t c = 0; c < 3; ++c) {
                const int v = (top[c] * (255 - t) + bottom[c] * t) / 255 + glow;
                rgba[i++] = static_cast<std::uint8_t>(v > 255 ? 255 : v);
            }
            rgba[i++] = 255;
        }
    }
    return EncodePng(kBackgroundWidth, kBackgroundHeight, rgba);
}

} // namespace sample
