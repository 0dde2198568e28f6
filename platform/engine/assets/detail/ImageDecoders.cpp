/*
 * Checks a picture's header size against the limit per side and words the refusal.
 */
#include "platform/engine/assets/detail/ImageDecoders.h"

namespace engine::detail {

std::optional<std::string> RefuseSize(long long width, long long height, int maxSide) {
    // A side of exactly maxSide passes; a zero side is refused.
    if (width > 0 && height > 0 && width <= maxSide && height <= maxSide) {
        return std::nullopt;
    }
    return "the image is " + std::to_string(width) + " x " + std::to_string(height) +
           " pixels; at most " + std::to_string(maxSide) + " per side are accepted";
}

} // namespace engine::detail
