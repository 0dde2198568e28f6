// The UI toolkit's localisation dictionary: texts by key in the selected language. It is loaded
// through a replaceable loader (dictionary name -> bytes of the text of LocalizationFormat.md)
// when a language is selected or a text is looked up while it is not loaded. The language
// setting code installs the loader and selects the language; widgets and launcher code look
// texts up. Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace ui {

class Localization {
public:
    // Returns the bytes (UTF-8) of the named dictionary; empty bytes mean an empty dictionary.
    using LoadFunction = std::function<std::vector<std::uint8_t>(const std::string& name)>;

    // The dictionary name handed to the loader.
    static constexpr const char* kDictionaryName = "Localization";

    // Replaces the loader (an empty function removes it). The dictionary is not reloaded until the
    // loaded flag is cleared.
    static void SetLoadFunction(LoadFunction loader);
    static bool HasLoadFunction() noexcept;

    // Whether the dictionary counts as loaded. Clearing the flag makes the next language
    // selection (or lookup) load the dictionary again through the loader.
    static bool IsLoaded() noexcept;
    static void SetLoaded(bool loaded) noexcept;

    // Loads now: the loader's text replaces the dictionary and the flag is set. Without a loader
    // the dictionary stays as it is and only the flag is set. A malformed text throws
    // engine::FormatException, an error of the loader passes to the caller as it is; either way
    // the previous dictionary stays and the flag is set, so that lookups do not run a failing
    // loader at every call (clear the flag to try again).
    static void Load();
    // Replaces the dictionary with `text` and sets the flag, without the loader. A malformed text
    // throws engine::FormatException and changes nothing.
    static void LoadText(std::string_view text);

    // The language columns of the dictionary, in their order (loads first when needed).
    static const std::vector<std::string>& KnownLanguages();

    // The selected language name (empty until one is selected).
    static const std::string& GetLanguage() noexcept;
    // Selects a language by name, loading the dictionary first when it is not loaded. A name that
    // is not a column of the dictionary is kept (a later load may bring it) and looks every key
    // up as itself; a warning is logged when the dictionary has other languages.
    static void SetLanguage(std::string_view language);

    // The text of `key` in the selected language, or the key itself when there is none (unknown
    // key, no such language, empty cell). Loads first when needed.
    static std::string Get(std::string_view key);
    // Whether the dictionary has a row for `key` (loads first when needed).
    static bool Exists(std::string_view key);

    // Back to the state at start-up: no loader, an empty dictionary, not loaded, no language.
    static void Reset();
};

} // namespace ui
