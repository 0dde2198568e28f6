/*
 * Keeps a file's bytes as they came and derives the text from them once, at construction.
 */
#include "platform/engine/assets/TextAsset.h"

namespace engine {

namespace {

std::string TextOf(const std::vector<std::uint8_t>& bytes) {
    std::size_t start = 0;
    if (bytes.size() >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF) {
        start = 3;
    }
    return std::string(bytes.begin() + static_cast<std::ptrdiff_t>(start), bytes.end());
}

} // namespace

// TextOf reads the member, not the moved-from parameter, so m_bytes must stay declared before
// m_text.
TextAsset::TextAsset(std::string name, std::vector<std::uint8_t> bytes)
    : Object(std::move(name)), m_bytes(std::move(bytes)), m_text(TextOf(m_bytes)) {}

TextAsset::TextAsset(std::string name, std::string_view text)
    : TextAsset(std::move(name), std::vector<std::uint8_t>(text.begin(), text.end())) {}

} // namespace engine
