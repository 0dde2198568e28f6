// UTF-8 <-> UTF-16 for the texts that cross into UTF-16 interfaces (the Windows dialogs' records).
// Ill-formed input never fails: each ill-formed UTF-8 sequence or unpaired surrogate becomes
// U+FFFD.
#pragma once

#include <string>
#include <string_view>

namespace base {

std::u16string ToUtf16(std::string_view utf8);
std::string ToUtf8(std::u16string_view utf16);

} // namespace base
