// Decoding of the texts that arrive in game-server messages: counted UTF-8 strings and
// fixed-length UTF-16 little-endian texts, both into UTF-8. Malformed input never fails: each
// maximal ill-formed sequence becomes one U+FFFD, as the platform's own decoders do.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace luaframe {

// UTF-8 in, UTF-8 out, with ill-formed sequences (overlongs, surrogates, values past U+10FFFF,
// stray or missing continuation bytes) replaced.
std::string DecodeUtf8(const std::uint8_t* bytes, std::size_t count);

// UTF-16LE in, UTF-8 out. Unpaired surrogates and an odd trailing byte become U+FFFD; zero code
// units are kept as U+0000.
std::string DecodeUtf16Le(const std::uint8_t* bytes, std::size_t count);

} // namespace luaframe
