/*
 * Stores pixels as RGBA bytes and fills them from code or from a PNG or JPEG image. LoadImage
 * chooses the decoder by the leading bytes, not by a file name, and passes it the current size
 * limit. Failures leave their reason in a per-thread text that LastError returns and the next
 * successful load clears. GetPixel and SetPixel both go through Offset, which checks the range and
 * turns the row order around.
 */
#include "platform/engine/assets/Texture2D.h"

#include "platform/base/Errors.h"
#include "platform/engine/assets/detail/ImageDecoders.h"

#include <algorithm>
#include <atomic>
#include <cmath>

namespace engine {

namespace {

std::string& LastErrorText() {
    thread_local std::string text;
    return text;
}

// Returns false so that LoadImage can record the reason and leave in one statement.
bool Fail(std::string why) {
    LastErrorText() = std::move(why);
    return false;
}

bool IsPng(std::span<const std::uint8_t> b) {
    static constexpr std::uint8_t kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    return b.size() >= sizeof kSignature &&
           std::equal(std::begin(kSignature), std::end(kSignature), b.begin());
}

bool IsJpeg(std::span<const std::uint8_t> b) {
    return b.size() >= 3 && b[0] == 0xFF && b[1] == 0xD8 && b[2] == 0xFF;
}

std::atomic<int> s_maxDecodedSize{8192};

std::uint8_t ToByte(float v) {
    // Rounds to the nearest step after clamping: 0.5 gives 127.5 and is stored as 128, 1.7 is
    // stored as 255.
    return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

} // namespace

Texture2D::Texture2D(int width, int height, std::string name) : Object(std::move(name)) {
    if (width < 0 || width > kMaxSize) {
        throw ArgumentOutOfRangeException("width");
    }
    if (height < 0 || height > kMaxSize) {
        throw ArgumentOutOfRangeException("height");
    }
    m_width = width;
    m_height = height;
    m_pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4, 0);
}

std::size_t Texture2D::Offset(int x, int y) const {
    if (x < 0 || x >= m_width || y < 0 || y >= m_height) {
        throw IndexOutOfRangeException();
    }
    // Rows are stored from the top while y counts from the bottom. In a 4 x 3 texture, (1, 0) lies
    // in stored row 2, at byte (2 * 4 + 1) * 4 = 36.
    const auto row = static_cast<std::size_t>(m_height - 1 - y);
    return (row * static_cast<std::size_t>(m_width) + static_cast<std::size_t>(x)) * 4;
}

Color Texture2D::GetPixel(int x, int y) const {
    const std::uint8_t* p = &m_pixels[Offset(x, y)];
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

void Texture2D::SetPixel(int x, int y, const Color& color) {
    std::uint8_t* p = &m_pixels[Offset(x, y)];
    p[0] = ToByte(color.r);
    p[1] = ToByte(color.g);
    p[2] = ToByte(color.b);
    p[3] = ToByte(color.a);
}

bool Texture2D::LoadImage(std::span<const std::uint8_t> bytes) {
    std::string error;
    std::optional<detail::DecodedImage> image;
    if (IsPng(bytes)) {
        image = detail::DecodePng(bytes, MaxDecodedSize(), error);
    } else if (IsJpeg(bytes)) {
        image = detail::DecodeJpeg(bytes, MaxDecodedSize(), error);
    } else {
        return Fail("the data is neither a PNG nor a JPEG image");
    }
    if (!image) {
        return Fail(std::move(error));
    }
    // Members change only from here on, after decoding succeeded, so a failed load keeps the old
    // picture.
    m_width = image->width;
    m_height = image->height;
    m_pixels = std::move(image->rgba);
    LastErrorText().clear();
    return true;
}

int Texture2D::MaxDecodedSize() noexcept {
    return s_maxDecodedSize.load(std::memory_order_relaxed);
}

void Texture2D::SetMaxDecodedSize(int pixels) noexcept {
    // Out-of-range limits are clamped, not refused: 0 becomes 1 and 20000 becomes 16384.
    s_maxDecodedSize.store(std::clamp(pixels, 1, kMaxSize), std::memory_order_relaxed);
}

const std::string& Texture2D::LastError() noexcept {
    return LastErrorText();
}

} // namespace engine
