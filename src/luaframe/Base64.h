// Standard Base64 (RFC 4648 alphabet, with "=" padding), for the AES helpers of LuaHelper.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace luaframe {

std::string Base64Encode(std::span<const std::uint8_t> bytes);
// Throws engine::FormatException for text that is not padded standard Base64 (whitespace
// included).
std::vector<std::uint8_t> Base64Decode(std::string_view text);

} // namespace luaframe
