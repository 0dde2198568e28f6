// A tiny PNG writer for the content builder's loading backgrounds: 8-bit RGBA, no filtering,
// the image data in stored (uncompressed) deflate blocks. Any PNG reader opens the result; the
// files stay small because the builder's pictures are small.
#pragma once

#include "platform/io/Bytes.h"

#include <cstdint>
#include <span>

namespace sample {

// `rgba` holds width * height pixels of four bytes, row by row from the top. Throws
// engine::ArgumentException for a zero or oversized dimension or a pixel count that does not
// match.
io::Bytes EncodePng(std::uint32_t width, std::uint32_t height, std::span<const std::uint8_t> rgba);

} // namespace sample
