// Unicode text forms: UTF-8 <-> UTF-16 for the texts that cross into UTF-16 interfaces (the
// Windows dialogs' records), and bytes decoded as well-formed UTF-8 (text answers of the HTTP
// client). Ill-formed input never fails: each maximal ill-formed UTF-8 part or unpaired surrogate
// becomes U+FFFD.
#pragma once

#include <string>
#include <string_view>

namespace base {

std::u16string ToUtf16(std::string_view utf8);
std::string ToUtf8(std::u16string_view utf16);

// The bytes as well-formed UTF-8: well-formed sequences kept as they are, ill-formed parts
// replaced. A byte-order mark is not special here (callers that drop one do so before); U+0000 is
// a valid character and stays.
std::string DecodeUtf8(std::string_view bytes);

} // namespace base
