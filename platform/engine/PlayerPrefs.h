// The preference store: small values by key (texts, integers, floats) kept in one JSON file
// under the persistent data folder, written by an explicit Save and read back at the next start.
// PreferenceStore is one store on one folder; PlayerPrefs is the application's store on
// Application::PersistentDataPath(), loaded lazily on first use after that folder is set. The
// launcher, the downloader and the language setting read and write it; main thread use is
// expected, but the store is locked so another thread cannot corrupt it.
#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

class PreferenceStore {
public:
    // The file inside the folder.
    static constexpr const char* kFileName = "playerprefs.json";

    // Nothing is read until the first use.
    explicit PreferenceStore(std::string folder);

    const std::string& Folder() const noexcept { return m_folder; }
    std::string FilePath() const;

    bool HasKey(std::string_view key);
    // The stored value, or `defaultValue` when the key is absent or holds another kind of value.
    std::string GetString(std::string_view key, std::string_view defaultValue = {});
    int GetInt(std::string_view key, int defaultValue = 0);
    float GetFloat(std::string_view key, float defaultValue = 0.0f);
    // Stores the value under the key, replacing whatever kind of value it held.
    void SetString(std::string_view key, std::string_view value);
    void SetInt(std::string_view key, int value);
    void SetFloat(std::string_view key, float value);
    void DeleteKey(std::string_view key);
    void DeleteAll();

    // Writes every value to the file (creating the folder), replacing it as a whole so that an
    // interrupted save leaves the previous file. Throws IOException when it cannot be written.
    void Save();
    // True when a value changed since the last load or save.
    bool HasUnsavedChanges();

private:
    using Value = std::variant<std::string, int, float>;
    void EnsureLoaded();
    void Load();

    std::string m_folder;
    std::mutex m_mutex;
    std::map<std::string, Value, std::less<>> m_values;
    bool m_loaded = false;
    bool m_dirty = false;
};

// The application's store. A change of the persistent data folder moves it to a new store on the
// new folder (unsaved values of the old one are dropped with a warning).
class PlayerPrefs {
public:
    static bool HasKey(std::string_view key);
    static std::string GetString(std::string_view key, std::string_view defaultValue = {});
    static int GetInt(std::string_view key, int defaultValue = 0);
    static float GetFloat(std::string_view key, float defaultValue = 0.0f);
    static void SetString(std::string_view key, std::string_view value);
    static void SetInt(std::string_view key, int value);
    static void SetFloat(std::string_view key, float value);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();
    static void Save();

    static PreferenceStore& Store();
};

} // namespace engine
