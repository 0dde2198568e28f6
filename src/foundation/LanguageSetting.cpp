#include "src/foundation/LanguageSetting.h"

#include "platform/engine/Application.h"
#include "platform/engine/Log.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/ui/Localization.h"
#include "src/foundation/LanguageCodes.h"

#include <algorithm>
#include <exception>
#include <fmt/format.h>

void LanguageSetting::CurrentLanguage(Language /*value*/) {
    // This build ships the Chinese texts only, whatever language is asked for.
    s_currentLanguage = Language::Chinese;
    ui::Localization::SetLanguage(ToString(s_currentLanguage));
}

std::int32_t LanguageSetting::GetIndexForSDK() {
    return LanguageCodes::IndexForSDK(s_currentLanguage);
}

std::string LanguageSetting::GetName(Language language) {
    return LanguageCodes::DisplayName(language);
}

std::string GetName(Language language) {
    return LanguageCodes::DisplayName(language);
}

std::string LanguageSetting::GetLBSString() {
    return LanguageCodes::LBSString(s_currentLanguage);
}

std::vector<Language> LanguageSetting::GetLanguages() {
    std::vector<Language> languages;
    for (const std::string& name : ui::Localization::KnownLanguages()) {
        languages.push_back(ParseLanguage(name));
    }
    if (IsRemoveChineseLanguageSelect) {
        auto chinese = std::find(languages.begin(), languages.end(), Language::Chinese);
        if (chinese != languages.end()) {
            languages.erase(chinese);
        }
    }
    return languages;
}

void LanguageSetting::SetDefaultLanguage() {
    // The next selection loads the dictionary again, through the loader installed by then.
    ui::Localization::SetLoaded(false);

    Language language = Language::Chinese;
    const std::string stored = engine::PlayerPrefs::GetString(LanguageKey, "");
    if (!stored.empty()) {
        // A stale or foreign preference, or a dictionary that cannot load yet, must not stop
        // start-up: the default below applies then.
        try {
            const Language wanted = ParseLanguage(stored);
            const std::vector<Language> languages = GetLanguages();
            if (std::find(languages.begin(), languages.end(), wanted) != languages.end()) {
                language = wanted;
            } else if (!languages.empty()) {
                language = languages.front();
            }
        } catch (const std::exception&) {
        }
    }
    CurrentLanguage(language);

    engine::Log::Info(fmt::format("System language is {0}, so set default language to {1}.",
                                  engine::ToString(engine::Application::GetSystemLanguage()),
                                  ToString(s_currentLanguage)));
}
