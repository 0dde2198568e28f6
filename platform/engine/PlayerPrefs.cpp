/*
 * Keeps text, integer and float preferences in memory and stores them as one JSON file with a
 * section for each kind. The first access that needs the values reads the file; setters and
 * deletions then change only the map and mark it dirty, and Save writes everything back.
 * PreferenceStore guards its map and flags with one mutex, which its public operations on them
 * take before calling the unlocked helpers. PlayerPrefs forwards each call to a store for the
 * current persistent data folder.
 */
#include "platform/engine/PlayerPrefs.h"

#include "platform/base/Errors.h"
#include "platform/engine/Application.h"
#include "platform/engine/Log.h"
#include "platform/io/File.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <nlohmann/json.hpp>

namespace engine {

using nlohmann::json;

namespace {

// Floats are kept as numbers; JSON has no NaN or infinities, so those travel as texts.
json FloatNode(float value) {
    if (std::isnan(value)) {
        return "NaN";
    }
    if (std::isinf(value)) {
        return value > 0 ? "Infinity" : "-Infinity";
    }
    return value;
}

// A 32-bit integer. The reader keeps integers past the signed 64-bit range as unsigned ones,
// which a signed read would wrap (18446744073709551615 as -1), so each kind is checked as it is.
bool FitsInt(const json& node) {
    constexpr auto kMin = std::numeric_limits<int>::min();
    constexpr auto kMax = std::numeric_limits<int>::max();
    // Whole numbers of 0 or more are read from the file as unsigned: 2147483647 passes, 2147483648
    // is refused. A number written as 5.0 is a float to the reader and fails both tests.
    if (node.is_number_unsigned()) {
        return node.get<std::uint64_t>() <= static_cast<std::uint64_t>(kMax);
    }
    return node.is_number_integer() && node.get<std::int64_t>() >= kMin &&
           node.get<std::int64_t>() <= kMax;
}

// Reads back what FloatNode writes. Whole numbers count as well, so 3 becomes 3.0f; for any other
// node the result is false and out keeps its value.
bool ReadFloat(const json& node, float& out) {
    if (node.is_number()) {
        out = node.get<float>();
        return true;
    }
    if (node == "NaN") {
        out = std::numeric_limits<float>::quiet_NaN();
    } else if (node == "Infinity") {
        out = std::numeric_limits<float>::infinity();
    } else if (node == "-Infinity") {
        out = -std::numeric_limits<float>::infinity();
    } else {
        return false;
    }
    return true;
}

} // namespace

PreferenceStore::PreferenceStore(std::string folder) : m_folder(std::move(folder)) {}

std::string PreferenceStore::FilePath() const {
    return m_folder + "/" + kFileName;
}

// The caller must hold m_mutex. The flag is set before loading, so a missing or damaged file is
// tried once and not again at each access.
void PreferenceStore::EnsureLoaded() {
    if (!m_loaded) {
        m_loaded = true;
        Load();
    }
}

void PreferenceStore::Load() {
    const std::string path = FilePath();
    if (!io::File::Exists(path)) {
        return;
    }
    std::string text;
    try {
        text = io::File::ReadAllText(path);
    } catch (const IOException& e) {
        Log::Error(std::string("The preference file could not be read: ") + e.what() +
                   "; starting with no preferences.");
        return;
    }
    std::string problem;
    try {
        const json document = json::parse(text);
        if (!document.is_object()) {
            throw FormatException("the file is not a JSON object");
        }
        // Filled aside and moved into m_values only when all sections have been read, so one bad
        // entry leaves no half-loaded preferences.
        std::map<std::string, Value, std::less<>> values;
        // A missing section gives nullptr and is skipped; a section of the wrong kind makes the
        // whole file count as damaged.
        const auto section = [&](const char* name) -> const json* {
            auto it = document.find(name);
            if (it == document.end()) {
                return nullptr;
            }
            if (!it->is_object()) {
                throw FormatException(std::string("\"") + name + "\" is not a JSON object");
            }
            return &*it;
        };
        if (const json* strings = section("strings")) {
            for (const auto& [key, value] : strings->items()) {
                if (!value.is_string()) {
                    throw FormatException("the text \"" + key + "\" is no text");
                }
                values[key] = value.get<std::string>();
            }
        }
        if (const json* ints = section("ints")) {
            for (const auto& [key, value] : ints->items()) {
                if (!FitsInt(value)) {
                    throw FormatException("the integer \"" + key + "\" is no 32-bit integer");
                }
                // A key found in several sections keeps the last one read: an integer replaces a
                // text, and a float replaces both.
                values[key] = value.get<int>();
            }
        }
        if (const json* floats = section("floats")) {
            for (const auto& [key, value] : floats->items()) {
                float f = 0.0f;
                if (!ReadFloat(value, f)) {
                    throw FormatException("the float \"" + key + "\" is no number");
                }
                values[key] = f;
            }
        }
        m_values = std::move(values);
        return;
    } catch (const json::exception& e) {
        problem = e.what();
    } catch (const Exception& e) {
        problem = e.what();
    }
    // Keep the damaged file for inspection instead of overwriting it at the next save.
    const std::string aside = path + ".corrupt";
    std::error_code ec;
    // The error_code form does not throw; a failed move leaves the file in place and only shortens
    // the message below.
    std::filesystem::rename(path, aside, ec);
    Log::Error("The preference file '" + path + "' is damaged (" + problem +
               "); starting with no preferences" +
               (ec ? std::string(".") : "; the file was moved to '" + aside + "'."));
}

bool PreferenceStore::HasKey(std::string_view key) {
    std::lock_guard lock(m_mutex);
    EnsureLoaded();
    return m_values.find(key) != m_values.end();
}

std::string PreferenceStore::GetString(std::string_view key, std::string_view defaultValue) {
    std::lock_guard lock(m_mutex);
    EnsureLoaded();
    auto it = m_values.find(key);
    if (it != m_values.end()) {
        // A value of another kind is not converted: after SetInt("a", 1), GetString("a") returns
        // the default although HasKey("a") is true.
        if (const auto* text = std::get_if<std::string>(&it->second)) {
            return *text;
        }
    }
    return std::string(defaultValue);
}

int PreferenceStore::GetInt(std::string_view key, int defaultValue) {
    std::lock_guard lock(m_mutex);
    EnsureLoaded();
    auto it = m_values.find(key);
    if (it != m_values.end()) {
        if (const auto* number = std::get_if<int>(&it->second)) {
            return *number;
        }
    }
    return defaultValue;
}

float PreferenceStore::GetFloat(std::string_view key, float defaultValue) {
    std::lock_guard lock(m_mutex);
    EnsureLoaded();
    auto it = m_values.find(key);
    if (it != m_values.end()) {
        if (const auto* number = std::get_if<float>(&it->second)) {
            return *number;
        }
    }
    return defaultValue;
}

void PreferenceStore::SetString(std::string_view key, std::string_view value) {
    std::lock_guard lock(m_mutex);
    // Loading must come before the change, since a later Load would replace the whole map and lose
    // the new value.
    EnsureLoaded();
    // A key holds one value of one kind, so this also replaces an integer or float stored under
    // it.
    m_values.insert_or_assign(std::string(key), Value(std::string(value)));
    m_dirty = true;
}

void PreferenceStore::SetInt(std::string_view key, int value) {
    std::lock_guard lock(m_mutex);
    EnsureLoaded();
    m_values.insert_or_assign(std::string(key), Value(value));
    m_dirty = true;
}

void PreferenceStore::SetFloat(std::string_view key, float value) {
    std::lock_guard lock(m_mutex);
    EnsureLoaded();
    m_values.insert_or_assign(std::string(key), Value(value));
    m_dirty = true;
}

void PreferenceStore::DeleteKey(std::string_view key) {
    std::lock_guard lock(m_mutex);
    EnsureLoaded();
    // Deleting an unknown key leaves the store unmarked.
    if (auto it = m_values.find(key); it != m_values.end()) {
        m_values.erase(it);
        m_dirty = true;
    }
}

void PreferenceStore::DeleteAll() {
    std::lock_guard lock(m_mutex);
    // Needed even though the map is cleared next: otherwise the next access would load the old
    // values from the file again. The file itself keeps them until Save.
    EnsureLoaded();
    m_values.clear();
    m_dirty = true;
}

bool PreferenceStore::HasUnsavedChanges() {
    std::lock_guard lock(m_mutex);
    // No load is needed, because loading never sets the flag.
    return m_dirty;
}

void PreferenceStore::Save() {
    std::lock_guard lock(m_mutex);
    // Without this, saving a store that was never read would overwrite the file with empty
    // sections.
    EnsureLoaded();
    json strings = json::object();
    json ints = json::object();
    json floats = json::object();
    for (const auto& [key, value] : m_values) {
        if (const auto* text = std::get_if<std::string>(&value)) {
            strings[key] = *text;
        } else if (const auto* number = std::get_if<int>(&value)) {
            ints[key] = *number;
        } else {
            // Relies on float being the only kind left; std::get throws for any other, so a new
            // kind needs its own branch and section.
            floats[key] = FloatNode(std::get<float>(value));
        }
    }
    // Each inner pair starts with a string, so the library builds an object and not an array.
    // Empty sections are written too.
    const json document{{"strings", strings}, {"ints", ints}, {"floats", floats}};
    const std::string path = FilePath();
    const std::string temporary = path + ".tmp";
    io::Directory::Create(m_folder);
    // The new text goes to a second file first, so a failed write leaves the previous preferences
    // untouched and the store still dirty.
    io::File::WriteAllText(temporary, document.dump(2) + "\n");
    std::error_code ec;
    std::filesystem::rename(temporary, path, ec);
    if (ec) {
        io::File::Delete(temporary);
        throw IOException("Cannot replace the preference file '" + path + "': " + ec.message());
    }
    m_dirty = false;
}

// ---- the application's store ----

PreferenceStore& PlayerPrefs::Store() {
    static std::unique_ptr<PreferenceStore> store;
    const std::string& folder = Application::PersistentDataPath();
    // The folder is compared at each call. A change replaces the store, so a reference returned
    // earlier must not be kept across it.
    if (!store || store->Folder() != folder) {
        if (store && store->HasUnsavedChanges()) {
            Log::Warning("The persistent data folder changed from '" + store->Folder() + "' to '" +
                         folder + "': unsaved preferences are dropped.");
        }
        // The new store reads its file only at first use.
        store = std::make_unique<PreferenceStore>(folder);
    }
    return *store;
}

bool PlayerPrefs::HasKey(std::string_view key) {
    return Store().HasKey(key);
}
std::string PlayerPrefs::GetString(std::string_view key, std::string_view defaultValue) {
    return Store().GetString(key, defaultValue);
}
int PlayerPrefs::GetInt(std::string_view key, int defaultValue) {
    return Store().GetInt(key, defaultValue);
}
float PlayerPrefs::GetFloat(std::string_view key, float defaultValue) {
    return Store().GetFloat(key, defaultValue);
}
void PlayerPrefs::SetString(std::string_view key, std::string_view value) {
    Store().SetString(key, value);
}
void PlayerPrefs::SetInt(std::string_view key, int value) {
    Store().SetInt(key, value);
}
void PlayerPrefs::SetFloat(std::string_view key, float value) {
    Store().SetFloat(key, value);
}
void PlayerPrefs::DeleteKey(std::string_view key) {
    Store().DeleteKey(key);
}
void PlayerPrefs::DeleteAll() {
    Store().DeleteAll();
}
// Writes the store of the current folder, even when nothing has changed; an IOException from a
// failed replacement reaches the caller.
void PlayerPrefs::Save() {
    Store().Save();
}

} // namespace engine
