// Fuzz target of the image decoding behind textures (pictures come from downloads and bundles):
// any bytes, with a PNG or JPEG signature in front or not, either decode into a texture whose
// pixel buffer matches its size within the accepted limits, or are refused leaving the texture
// as it was. Any mismatch aborts.
#include "platform/engine/assets/Texture2D.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    static const std::uint8_t kPng[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    static const std::uint8_t kJpeg[] = {0xFF, 0xD8, 0xFF};
    std::vector<std::uint8_t> bytes;
    switch (data[0] % 3) {
    case 0:
        bytes.assign(std::begin(kPng), std::end(kPng));
        break;
    case 1:
        bytes.assign(std::begin(kJpeg), std::end(kJpeg));
        break;
    default:
        break;
    }
    bytes.insert(bytes.end(), data + 1, data + size);

    engine::Texture2D texture(2, 3);
    const bool decoded = texture.LoadImage(bytes);
    const auto expected =
        static_cast<std::size_t>(texture.Width()) * static_cast<std::size_t>(texture.Height()) * 4;
    if (texture.GetRawTextureData().size() != expected) {
        std::fprintf(stderr, "image fuzz: pixel buffer does not match the size\n");
        std::abort();
    }
    if (!decoded && (texture.Width() != 2 || texture.Height() != 3)) {
        std::fprintf(stderr, "image fuzz: a refused image changed the texture\n");
        std::abort();
    }
    if (decoded &&
        (texture.Width() < 1 || texture.Width() > engine::Texture2D::MaxDecodedSize() ||
         texture.Height() < 1 || texture.Height() > engine::Texture2D::MaxDecodedSize())) {
        std::fprintf(stderr, "image fuzz: a decoded image has a size outside the limits\n");
        std::abort();
    }
    return 0;
}
