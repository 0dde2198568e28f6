#include "platform/base/Errors.h"
#include "sample/content/PngEncoder.h"

#include <gtest/gtest.h>
#include <memory>
#include <stb/stb_image.h>
#include <string>

namespace {

io::Bytes Pattern(std::uint32_t width, std::uint32_t height) {
    io::Bytes rgba(std::size_t{width} * height * 4);
    for (std::size_t i = 0; i < rgba.size(); ++i) {
        rgba[i] = static_cast<std::uint8_t>(i * 7 + i / 5);
    }
    return rgba;
}

struct Size {
    std::uint32_t width, height;
};

class PngRoundTrip : public testing::TestWithParam<Size> {};

// A real decoder reads back every pixel, alpha included, also when the image data needs more
// than one stored block (more than 65535 bytes of scan lines).
TEST_P(PngRoundTrip, DecodesToTheSamePixels) {
    const auto [width, height] = GetParam();
    const io::Bytes rgba = Pattern(width, height);
    const io::Bytes png = sample::EncodePng(width, height, rgba);

    int w = 0, h = 0, channels = 0;
    std::unique_ptr<stbi_uc, decltype(&stbi_image_free)> pixels(
        stbi_load_from_memory(png.data(), static_cast<int>(png.size()), &w, &h, &channels, 4),
        stbi_image_free);
    ASSERT_NE(pixels, nullptr) << stbi_failure_reason();
    EXPECT_EQ(w, static_cast<int>(width));
    EXPECT_EQ(h, static_cast<int>(height));
    EXPECT_EQ(channels, 4);
    EXPECT_EQ(io::Bytes(pixels.get(), pixels.get() + rgba.size()), rgba);
}

INSTANTIATE_TEST_SUITE_P(Sizes, PngRoundTrip,
                         testing::Values(Size{1, 1}, Size{3, 2}, Size{1, 300},
                                         Size{128, 128},  // 65664 bytes: just over one block
                                         Size{300, 120}), // three blocks
                         [](const testing::TestParamInfo<Size>& info) {
                             return std::to_string(info.param.width) + "x" +
                                    std::to_string(info.param.height);
                         });

TEST(PngEncoder, RefusesBadSizes) {
    const io::Bytes four(4);
    EXPECT_THROW(sample::EncodePng(0, 1, {}), engine::ArgumentOutOfRangeException);
    EXPECT_THROW(sample::EncodePng(1, 0, {}), engine::ArgumentOutOfRangeException);
    EXPECT_THROW(sample::EncodePng(20000, 1, io::Bytes(80000)),
                 engine::ArgumentOutOfRangeException);
    EXPECT_THROW(sample::EncodePng(2, 1, four), engine::ArgumentException);
    EXPECT_THROW(sample::EncodePng(1, 1, io::Bytes(5)), engine::ArgumentException);
    EXPECT_NO_THROW(sample::EncodePng(1, 1, four));
}

} // namespace
