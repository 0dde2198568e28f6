/*
 * Serves text lookups from one process-wide state holding the loader, the parsed table, the
 * selected language and its cached column. Lookups and language selection pass through
 * EnsureLoaded, which calls Load while the flag is down. Load passes the loader's bytes to
 * LoadText, which swaps in a new table and resolves the column again.
 */
#include "platform/ui/Localization.h"

#include "platform/engine/Log.h"
#include "platform/ui/LocalizationTable.h"

#include <string>
#include <utility>

namespace ui {
namespace {

struct State {
    Localization::LoadFunction loader;
    LocalizationTable table;
    bool loaded = false;
    std::string language;
    // Column of `language` in `table`, or -1; recomputed whenever either changes.
    int column = -1;
};

State& Dictionary() {
    // Built on the first call, so code running during static initialization can use it too.
    static State state;
    return state;
}

void ResolveColumn(State& state) {
    state.column = state.table.LanguageIndex(state.language);
}

void EnsureLoaded() {
    if (!Dictionary().loaded) {
        Localization::Load();
    }
}

} // namespace

void Localization::SetLoadFunction(LoadFunction loader) {
    Dictionary().loader = std::move(loader);
}

bool Localization::HasLoadFunction() noexcept {
    return static_cast<bool>(Dictionary().loader);
}

bool Localization::IsLoaded() noexcept {
    return Dictionary().loaded;
}

void Localization::SetLoaded(bool loaded) noexcept {
    Dictionary().loaded = loaded;
}

void Localization::Load() {
    State& state = Dictionary();
    if (!state.loader) {
        state.loaded = true;
        return;
    }
    // Copy the loader: it may replace itself while it runs.
    const LoadFunction loader = state.loader;
    try {
        const std::vector<std::uint8_t> bytes = loader(kDictionaryName);
        // The view borrows from bytes, which outlives the call; the table keeps its own strings.
        LoadText(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    } catch (...) {
        // Counted as loaded all the same: every lookup would otherwise run the failing loader
        // again. The error goes to the caller; the next cleared flag tries again.
        Dictionary().loaded = true;
        throw;
    }
}

void Localization::LoadText(std::string_view text) {
    // Parsing into a fresh table means a throw leaves the state untouched, and languages found
    // only in the old dictionary do not linger.
    LocalizationTable table;
    table.Merge(text);
    State& state = Dictionary();
    state.table = std::move(table);
    state.loaded = true;
    // Column order may differ in the new table: if a language moves from column 1 to 0, the old
    // index would read another language's texts.
    ResolveColumn(state);
}

const std::vector<std::string>& Localization::KnownLanguages() {
    EnsureLoaded();
    return Dictionary().table.Languages();
}

const std::string& Localization::GetLanguage() noexcept {
    return Dictionary().language;
}

void Localization::SetLanguage(std::string_view language) {
    // Loading comes before the assignment, so if it throws, the previous language stays selected.
    EnsureLoaded();
    State& state = Dictionary();
    state.language.assign(language);
    ResolveColumn(state);
    if (state.column < 0 && !state.table.Languages().empty()) {
        engine::Log::Warning("Localization: the dictionary has no language \"" + state.language +
                             "\"; keys stand for their texts");
    }
}

std::string Localization::Get(std::string_view key) {
    EnsureLoaded();
    const State& state = Dictionary();
    // A column of -1 makes Find return null, so the key is returned.
    if (const std::string* text = state.table.Find(key, state.column)) {
        return *text;
    }
    return std::string(key);
}

bool Localization::Exists(std::string_view key) {
    EnsureLoaded();
    return Dictionary().table.Contains(key);
}

void Localization::Reset() {
    Dictionary() = State{};
}

} // namespace ui
