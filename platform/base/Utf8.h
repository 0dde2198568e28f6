// Decoding bytes as UTF-8 text the way text answers and text files are read: well-formed
// sequences are kept as they are, and each maximal ill-formed part (a stray continuation byte,
// a truncated sequence, an overlong form, a surrogate, a value past U+10FFFF) becomes U+FFFD.
// Used by the HTTP client's text view of a body.
#pragma once

#include <string>
#include <string_view>

namespace base {

// The bytes as well-formed UTF-8. A byte-order mark is not special here: callers that drop one
// do so before. U+0000 is a valid character and stays.
std::string DecodeUtf8(std::string_view bytes);

} // namespace base
