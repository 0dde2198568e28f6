/*
 * Looks up a language's SDK index, display name and LBS code in one constant table. The three
 * functions share RowOf, which yields no row for a value outside the table, and treat an empty
 * cell like a missing row. They differ in what follows: the SDK index and the LBS code log an
 * error and fall back, while the display name throws.
 */
#include "src/foundation/LanguageCodes.h"

#include "platform/base/Errors.h"
#include "platform/engine/Log.h"

#include <array>
#include <string_view>

namespace {

// The views point at string literals, so rows own nothing and stay valid for the whole run.
struct LanguageRow {
    std::int32_t sdkIndex;    // -1: none
    std::string_view display; // empty: none
    std::string_view lbs;     // empty: none
};

// Indexed by the Language value. The SDK indexes 5, 7 and 12 belong to no language.
constexpr std::array<LanguageRow, 14> kRows = {{
    {0, "中文简体", "zh_cn"},        // Chinese
    {1, "English", "en"},            // English
    {2, "ภาษาไทย", {}},              // Thai
    {14, "Tiếng Việt", "en"},        // Vietnamese
    {3, "Republik Indonesia", "id"}, // Indonesias
    {4, "中文繁體", {}},             // TraditionalChinese
    {-1, {}, {}},                    // Khmer
    {6, "한국어", "zh_kr"},          // Korea
    {-1, {}, {}},                    // Japanese
    {8, "русский язык", "ru"},       // Russia
    {9, "Español", "es"},            // Spain
    {10, "portugués", "pt"},         // Portugal
    {11, "German", "de"},            // German
    {13, "Türk", {}},                // TR
}};

// The range check comes before the index cast, since a negative value would turn into a huge
// index.
const LanguageRow* RowOf(Language language) {
    const auto value = static_cast<std::int32_t>(language);
    if (value < 0 || value >= static_cast<std::int32_t>(kRows.size())) {
        return nullptr;
    }
    return &kRows[static_cast<std::size_t>(value)];
}

void LogUnknown(Language language) {
    engine::Log::Error("Unknown language: " + ToString(language));
}

} // namespace

namespace LanguageCodes {

std::int32_t IndexForSDK(Language language) {
    const LanguageRow* row = RowOf(language);
    if (row == nullptr || row->sdkIndex < 0) {
        LogUnknown(language);
        return 1;
    }
    return row->sdkIndex;
}

std::string DisplayName(Language language) {
    const LanguageRow* row = RowOf(language);
    if (row == nullptr || row->display.empty()) {
        throw engine::InvalidOperationException("");
    }
    return std::string(row->display);
}

std::string LBSString(Language language) {
    const LanguageRow* row = RowOf(language);
    // Thai has a row but no code, so it logs and gives "en"; Vietnamese stores "en" itself and
    // gives it without a log line.
    if (row == nullptr || row->lbs.empty()) {
        LogUnknown(language);
        return "en";
    }
    return std::string(row->lbs);
}

} // namespace LanguageCodes
