// The code tables of the UI language: its index for the platform SDK, its display name and its
// LBS code. LanguageSetting answers through these for the current language.
#pragma once

#include "src/foundation/Language.h"

#include <cstdint>
#include <string>

namespace LanguageCodes {

// The language's index for the platform SDK. A language without one (Khmer, Japanese, a value
// outside the enumeration) logs the error "Unknown language: <name>" and gives 1.
std::int32_t IndexForSDK(Language language);

// The language's display name. A language without one (Khmer, Japanese, a value outside the
// enumeration) throws engine::InvalidOperationException without a message.
std::string DisplayName(Language language);

// The language's LBS code. A language without one (Thai, TraditionalChinese, Khmer, Japanese,
// TR, a value outside the enumeration) logs the error "Unknown language: <name>" and gives "en".
std::string LBSString(Language language);

} // namespace LanguageCodes
