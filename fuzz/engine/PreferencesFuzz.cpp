// Fuzz target of the preference file reader: the input is "playerprefs.json" as found in the
// persistent data folder at start-up. The store loads it or, for a damaged file, starts empty
// (moving the file aside); either way it answers reads, and what it saves is stable: a second
// store on the saved file saves the same text. Any exception, sanitizer report or unstable save
// aborts.
#include "fuzz/common/QuietLog.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/io/File.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

namespace {

[[noreturn]] void Fail(const char* what, const std::string& detail = {}) {
    std::fprintf(stderr, "preferences fuzz: %s %s\n", what, detail.c_str());
    std::abort();
}

// One folder for the whole run, emptied before each input.
const std::string& Folder() {
    static const std::string folder = [] {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "fg-prefs-fuzz-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            Fail("no temporary folder");
        }
        return pattern;
    }();
    return folder;
}

std::string SavedText(engine::PreferenceStore& store) {
    store.Save();
    return io::File::ReadAllText(store.FilePath());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::QuietLog();
    const std::string& folder = Folder();
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    io::File::WriteAllText(folder + "/" + engine::PreferenceStore::kFileName,
                           std::string_view(reinterpret_cast<const char*>(data), size));
    std::string first;
    {
        engine::PreferenceStore store(folder);
        for (const char* key : {"", "a", "FloorGlow.App.Version", "Accounts"}) {
            (void)store.HasKey(key);
            (void)store.GetString(key, "none");
            (void)store.GetInt(key, -1);
            (void)store.GetFloat(key, -1.0f);
        }
        first = SavedText(store);
    }
    engine::PreferenceStore again(folder);
    const std::string second = SavedText(again);
    if (first != second) {
        Fail("a saved file does not save again as itself:", first + "\n" + second);
    }
    return 0;
}
