// The UI language. Its value names are the names the UI toolkit's localisation dictionary uses
// for its language columns and the names stored under the preference "Swaymark_Language".
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

enum class Language : std::int32_t {
    Chinese = 0,
    English = 1,
    Thai = 2,
    Vietnamese = 3,
    Indonesias = 4,
    TraditionalChinese = 5,
    Khmer = 6,
    Korea = 7,
    Japanese = 8,
    Russia = 9,
    Spain = 10,
    Portugal = 11,
    German = 12,
    TR = 13,
};

// The value's name ("Chinese"); the decimal number for a value outside the enumeration.
std::string ToString(Language language);

// The value named exactly `name` (case-sensitive, no trimming, names only). Throws
// engine::ArgumentException for any other text.
Language ParseLanguage(std::string_view name);
