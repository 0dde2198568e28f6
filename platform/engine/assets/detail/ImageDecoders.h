// The decoders behind Texture2D::LoadImage: PNG through libpng, JPEG through libjpeg-turbo, the
// maintained and continuously fuzzed libraries for pictures from outside. Each reads the size
// from the header first and refuses a picture above `maxSide` before reserving pixel memory.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace engine::detail {

struct DecodedImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba; // width * height * 4 bytes, rows from the top down
};

// The decoded picture, or nothing with the reason in `error`.
std::optional<DecodedImage> DecodePng(std::span<const std::uint8_t> bytes, int maxSide,
                                      std::string& error);
std::optional<DecodedImage> DecodeJpeg(std::span<const std::uint8_t> bytes, int maxSide,
                                       std::string& error);

// The refusal of a picture's header size above `maxSide` per side (or of no pixels at all),
// or nothing when the size is accepted.
std::optional<std::string> RefuseSize(long long width, long long height, int maxSide);

} // namespace engine::detail
