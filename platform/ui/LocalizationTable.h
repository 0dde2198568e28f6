// The parsed localisation dictionary: texts by key and language column, read from the CSV text
// described in LocalizationFormat.md. Localization owns one; tests and tools may use it directly.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace ui {

class LocalizationTable {
public:
    // Reads `text` and adds its rows: a cell that holds text replaces the text of that key and
    // language, an empty cell leaves it as it was. New languages are appended to Languages().
    // A malformed text throws engine::FormatException naming the line and leaves the table as it
    // was before the call.
    void Merge(std::string_view text);
    void Clear() noexcept;

    // The language columns, in the order of their first appearance.
    const std::vector<std::string>& Languages() const noexcept { return m_languages; }
    // The column of `language`, or -1.
    int LanguageIndex(std::string_view language) const noexcept;

    // The text of `key` in column `language`, or nullptr when the key is unknown, the column
    // does not exist or the cell is empty.
    const std::string* Find(std::string_view key, int language) const noexcept;
    bool Contains(std::string_view key) const noexcept;
    std::size_t KeyCount() const noexcept { return m_texts.size(); }

private:
    struct KeyHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const noexcept {
            return std::hash<std::string_view>{}(s);
        }
    };
    // Texts of one key, indexed by language column; shorter than Languages() when the last
    // columns have no text.
    using Row = std::vector<std::string>;

    void MergeChecked(std::string_view text);

    std::vector<std::string> m_languages;
    std::unordered_map<std::string, Row, KeyHash, std::equal_to<>> m_texts;
};

} // namespace ui
