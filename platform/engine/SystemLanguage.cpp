/*
 * Converts between locale names, language values and their English names using two constant
 * tables. LanguageFromLocale cuts the locale down to its language code and looks that up, except
 * for Chinese, where the script or region that follows decides the result. ToString goes from the
 * value to its name by index.
 */
#include "platform/engine/SystemLanguage.h"

#include <array>
#include <utility>

namespace engine {

namespace {
// Indexed by the enum's numeric value, so the order must match the declaration in the header
// exactly. The size follows from Unknown being last: a language added there without a name here
// shifts the later names and leaves an empty one at the end.
constexpr std::array<std::string_view, static_cast<std::size_t>(SystemLanguage::Unknown) + 1>
    kNames = {"Afrikaans",
              "Arabic",
              "Basque",
              "Belarusian",
              "Bulgarian",
              "Catalan",
              "Chinese",
              "Czech",
              "Danish",
              "Dutch",
              "English",
              "Estonian",
              "Faroese",
              "Finnish",
              "French",
              "German",
              "Greek",
              "Hebrew",
              "Hungarian",
              "Icelandic",
              "Indonesian",
              "Italian",
              "Japanese",
              "Korean",
              "Latvian",
              "Lithuanian",
              "Norwegian",
              "Polish",
              "Portuguese",
              "Romanian",
              "Russian",
              "SerboCroatian",
              "Slovak",
              "Slovenian",
              "Spanish",
              "Swedish",
              "Thai",
              "Turkish",
              "Ukrainian",
              "Vietnamese",
              "ChineseSimplified",
              "ChineseTraditional",
              "Unknown"};

// Several codes may share a language, as nb, nn and no do for Norwegian. Chinese has no entry
// because it is settled before this table is searched.
constexpr std::pair<std::string_view, SystemLanguage> kCodes[] = {
    {"af", SystemLanguage::Afrikaans},     {"ar", SystemLanguage::Arabic},
    {"eu", SystemLanguage::Basque},        {"be", SystemLanguage::Belarusian},
    {"bg", SystemLanguage::Bulgarian},     {"ca", SystemLanguage::Catalan},
    {"cs", SystemLanguage::Czech},         {"da", SystemLanguage::Danish},
    {"nl", SystemLanguage::Dutch},         {"en", SystemLanguage::English},
    {"et", SystemLanguage::Estonian},      {"fo", SystemLanguage::Faroese},
    {"fi", SystemLanguage::Finnish},       {"fr", SystemLanguage::French},
    {"de", SystemLanguage::German},        {"el", SystemLanguage::Greek},
    {"he", SystemLanguage::Hebrew},        {"hu", SystemLanguage::Hungarian},
    {"is", SystemLanguage::Icelandic},     {"id", SystemLanguage::Indonesian},
    {"it", SystemLanguage::Italian},       {"ja", SystemLanguage::Japanese},
    {"ko", SystemLanguage::Korean},        {"lv", SystemLanguage::Latvian},
    {"lt", SystemLanguage::Lithuanian},    {"nb", SystemLanguage::Norwegian},
    {"nn", SystemLanguage::Norwegian},     {"no", SystemLanguage::Norwegian},
    {"pl", SystemLanguage::Polish},        {"pt", SystemLanguage::Portuguese},
    {"ro", SystemLanguage::Romanian},      {"ru", SystemLanguage::Russian},
    {"sh", SystemLanguage::SerboCroatian}, {"hr", SystemLanguage::SerboCroatian},
    {"sr", SystemLanguage::SerboCroatian}, {"sk", SystemLanguage::Slovak},
    {"sl", SystemLanguage::Slovenian},     {"es", SystemLanguage::Spanish},
    {"sv", SystemLanguage::Swedish},       {"th", SystemLanguage::Thai},
    {"tr", SystemLanguage::Turkish},       {"uk", SystemLanguage::Ukrainian},
    {"vi", SystemLanguage::Vietnamese},
};
} // namespace

std::string_view ToString(SystemLanguage language) noexcept {
    const auto index = static_cast<std::size_t>(language);
    // A value cast from an integer outside the enum, negative ones included, wraps or lands past
    // the table and reads as Unknown.
    return index < kNames.size() ? kNames[index] : "Unknown";
}

SystemLanguage LanguageFromLocale(std::string_view locale) noexcept {
    // Without a separator the search returns npos and the whole text is the code: "pt" stays "pt",
    // while "zh_CN.UTF-8" gives "zh".
    const std::string_view code = locale.substr(0, locale.find_first_of("_-.@"));
    if (code == "zh") {
        // Keeps the separator, so "zh_TW.UTF-8" leaves "_TW.UTF-8"; matching by prefix ignores the
        // encoding behind it.
        const std::string_view rest = locale.substr(code.size());
        if (rest.starts_with("_TW") || rest.starts_with("_HK") || rest.starts_with("_MO") ||
            rest.starts_with("-Hant") || rest.starts_with("_Hant")) {
            return SystemLanguage::ChineseTraditional;
        }
        if (rest.starts_with("_CN") || rest.starts_with("_SG") || rest.starts_with("-Hans") ||
            rest.starts_with("_Hans")) {
            return SystemLanguage::ChineseSimplified;
        }
        // Plain "zh", or a suffix not listed above, stays the general Chinese value.
        return SystemLanguage::Chinese;
    }
    for (const auto& [prefix, language] : kCodes) {
        // The whole code must match, case included: "fil" is not taken for "fi", and "EN" or an
        // empty locale ends as Unknown.
        if (code == prefix) {
            return language;
        }
    }
    return SystemLanguage::Unknown;
}

} // namespace engine
