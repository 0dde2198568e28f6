#include "platform/engine/assets/detail/ImageDecoders.h"

#include <algorithm>
#include <memory>
#include <png.h>
#include <utility>

namespace engine::detail {

namespace {

// The size that the first chunk, IHDR, claims (its place is fixed), or nothing when the data is
// too short for it. libpng only reports the size once it has read up to the pixel data, and a
// small file claiming a huge picture must be refused from its header alone.
std::optional<std::pair<std::uint32_t, std::uint32_t>>
ClaimedSize(std::span<const std::uint8_t> bytes) {
    constexpr std::size_t kIhdrType = 12;
    constexpr std::size_t kIhdrData = 16;
    if (bytes.size() < kIhdrData + 8 ||
        !std::equal(bytes.begin() + kIhdrType, bytes.begin() + kIhdrData, "IHDR")) {
        return std::nullopt;
    }
    return std::pair{png_get_uint_32(bytes.data() + kIhdrData),
                     png_get_uint_32(bytes.data() + kIhdrData + 4)};
}

} // namespace

std::optional<DecodedImage> DecodePng(std::span<const std::uint8_t> bytes, int maxSide,
                                      std::string& error) {
    // The simplified API keeps libpng's error jumps inside libpng: failures come back as false
    // with the reason in the image's message.
    if (const auto claimed = ClaimedSize(bytes)) {
        if (auto refusal = RefuseSize(claimed->first, claimed->second, maxSide)) {
            error = std::move(*refusal);
            return std::nullopt;
        }
    }
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    const auto release = [](png_image* image) {
        png_image_free(image);
    };
    const std::unique_ptr<png_image, decltype(release)> guard(&png, release);
    if (png_image_begin_read_from_memory(&png, bytes.data(), bytes.size()) == 0) {
        error = std::string("damaged image: ") + png.message;
        return std::nullopt;
    }
    if (auto refusal = RefuseSize(png.width, png.height, maxSide)) {
        error = std::move(*refusal);
        return std::nullopt;
    }
    png.format = PNG_FORMAT_RGBA;
    DecodedImage image;
    image.width = static_cast<int>(png.width);
    image.height = static_cast<int>(png.height);
    image.rgba.resize(PNG_IMAGE_SIZE(png));
    if (png_image_finish_read(&png, nullptr, image.rgba.data(), 0, nullptr) == 0) {
        error = std::string("damaged image: ") + png.message;
        return std::nullopt;
    }
    return image;
}

} // namespace engine::detail
