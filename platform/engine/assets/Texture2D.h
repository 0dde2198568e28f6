// A 2D texture held in memory as 8-bit RGBA pixels: images of the resources and asset bundles,
// downloaded pictures (LoadImage decodes PNG and JPEG bytes into it), placeholders. Headless, it
// is never uploaded anywhere; widgets and materials refer to it and read its size.
#pragma once

#include "platform/engine/Object.h"
#include "platform/engine/math/Color.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace engine {

class Texture2D final : public Object {
public:
    // Largest width or height of any texture (pixels), as GPUs commonly allow.
    static constexpr int kMaxSize = 16384;

    // Largest width or height LoadImage decodes (pixels; default 8192, well above any screen,
    // at most kMaxSize). Downloaded or stored pictures come from outside: a larger one is
    // refused from its header, before any pixel memory is reserved (16384 x 16384 would take
    // 1 GiB). Any thread may read it; set it before decoding starts.
    static int MaxDecodedSize() noexcept;
    static void SetMaxDecodedSize(int pixels) noexcept;

    // A texture of the given size (0 x 0 allowed), every pixel transparent black. Throws
    // ArgumentOutOfRangeException for a negative size or one above kMaxSize.
    explicit Texture2D(int width = 0, int height = 0, std::string name = {});

    int Width() const noexcept { return m_width; }
    int Height() const noexcept { return m_height; }
    // Width * height * 4 bytes, rows from the top of the image down, each pixel R, G, B, A.
    const std::vector<std::uint8_t>& GetRawTextureData() const noexcept { return m_pixels; }

    // The pixel at column x, row y counted from the bottom (as engines address textures);
    // IndexOutOfRangeException outside the texture.
    Color GetPixel(int x, int y) const;
    void SetPixel(int x, int y, const Color& color);

    // Decodes a PNG or JPEG image into this texture, which takes the image's size. False (and
    // the texture unchanged) for other or damaged data and for images above MaxDecodedSize();
    // LastError() then says why.
    bool LoadImage(std::span<const std::uint8_t> bytes);
    // Per thread: the reason of the last failed LoadImage on this thread.
    static const std::string& LastError() noexcept;

private:
    std::size_t Offset(int x, int y) const;

    int m_width = 0;
    int m_height = 0;
    std::vector<std::uint8_t> m_pixels;
};

} // namespace engine
