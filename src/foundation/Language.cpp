/*
 * Converts Language values to their names and back through one table.
 */
#include "src/foundation/Language.h"

#include "platform/base/Errors.h"

#include <array>

namespace {

// The order must follow the enumeration's numbers, because ToString indexes the table with the
// value and ParseLanguage casts the index back: Korea is 7, and entry 7 must be "Korea" in both
// directions.
constexpr std::array<std::string_view, 14> kNames = {
    "Chinese", "English", "Thai",     "Vietnamese", "Indonesias", "TraditionalChinese",
    "Khmer",   "Korea",   "Japanese", "Russia",     "Spain",      "Portugal",
    "German",  "TR",
};

} // namespace

std::string ToString(Language language) {
    const auto value = static_cast<std::int32_t>(language);
    if (value >= 0 && value < static_cast<std::int32_t>(kNames.size())) {
        return std::string(kNames[static_cast<std::size_t>(value)]);
    }
    return std::to_string(value);
}

Language ParseLanguage(std::string_view name) {
    for (std::size_t i = 0; i < kNames.size(); ++i) {
        if (kNames[i] == name) {
            return static_cast<Language>(i);
        }
    }
    throw engine::ArgumentException("Requested value '" + std::string(name) + "' was not found.");
}
