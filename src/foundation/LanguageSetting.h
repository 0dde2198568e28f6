// The UI language setting: the current language, its SDK index, display name and LBS code, the
// selectable languages from the UI toolkit's dictionary, the default-language step of start-up
// and the loading of the localisation texts. The launcher calls SetDefaultLanguage; asset items,
// the picture picker and the game logic read the current language; the game logic calls
// InitializeResources. Main thread only.
#pragma once

#include "src/foundation/Language.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class LanguageSetting {
public:
    // Preference key under which the chosen language's name is stored (by the game logic).
    static constexpr std::string_view LanguageKey = "Swaymark_Language";
    // Whether a language choice is shown (game logic). Default true.
    static inline bool ShowLanguageSelection = true;
    // GetLanguages leaves Chinese out when set. Default false.
    static inline bool IsRemoveChineseLanguageSelect = false;

    // The current UI language.
    static Language CurrentLanguage() noexcept { return s_currentLanguage; }
    // This build is Chinese only: stores Chinese whatever `value` is, then selects the UI
    // toolkit's language of that name ("Chinese").
    static void CurrentLanguage(Language value);

    // The current language's index for the platform SDK (1, with an error line, when it has none).
    static std::int32_t GetIndexForSDK();
    // The language's display name; throws engine::InvalidOperationException (no message) for a
    // language without one. Also reachable as the free GetName(language).
    static std::string GetName(Language language);
    // The current language's LBS code ("en", with an error line, when it has none).
    static std::string GetLBSString();

    // The languages of the UI toolkit's dictionary columns, in column order, without the first
    // Chinese when IsRemoveChineseLanguageSelect is set. A column name that is no Language name
    // throws engine::ArgumentException; an error of the dictionary's loader passes through.
    static std::vector<Language> GetLanguages();

    // The default-language step: makes the toolkit reload its dictionary at the next selection,
    // consults the stored preference (errors there are ignored), sets the current language and
    // logs "System language is {0}, so set default language to {1}.".
    static void SetDefaultLanguage();

    // Starts loading the six localisation text assets "localize/text/<name>.u" through asset
    // items (the package hook must be installed) and returns. Once all six have arrived their
    // texts, joined in arrival order, become the source of the UI toolkit's dictionary and the
    // default language is set again. A text that fails to arrive within
    // LocalizedTextTimeOut, or arrives without a text, is logged by name and nothing is
    // installed, as when the wait is stopped with the other tasks of the shared task host; a
    // later call starts afresh. Defined with the asset items (library fg_assets), which it
    // loads through.
    static void InitializeResources();
    // Seconds of unscaled frame time that InitializeResources waits for its six texts. Default 60.
    static inline float LocalizedTextTimeOut = 60.0f;

private:
    // Tests set the stored language directly, as the setter never stores anything but Chinese.
    friend struct LanguageSettingTestAccess;
    static inline Language s_currentLanguage = Language::Chinese;
};

// The language's display name (see LanguageSetting::GetName).
std::string GetName(Language language);
