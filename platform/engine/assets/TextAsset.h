// A text or byte file as an asset: ".txt", ".bytes", ".json", ".lua", ".u" and similar files of
// the resources and of asset bundles. Readers take the raw bytes (code images, binary tables) or
// the text (Lua sources, localisation tables).
#pragma once

#include "platform/engine/Object.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace engine {

class TextAsset final : public Object {
public:
    explicit TextAsset(std::string name = {}, std::vector<std::uint8_t> bytes = {});
    TextAsset(std::string name, std::string_view text);

    // The file's bytes, unchanged.
    const std::vector<std::uint8_t>& GetBytes() const noexcept { return m_bytes; }
    // The bytes as UTF-8 text, without a leading byte-order mark.
    const std::string& GetText() const noexcept { return m_text; }

private:
    std::vector<std::uint8_t> m_bytes;
    std::string m_text;
};

} // namespace engine
