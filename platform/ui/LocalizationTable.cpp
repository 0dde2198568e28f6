#include "platform/ui/LocalizationTable.h"

#include "platform/base/Errors.h"

#include <string>
#include <utility>

namespace ui {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr std::string_view kHeaderKey = "KEY";

[[noreturn]] void Fail(int line, const std::string& what) {
    throw engine::FormatException("Localization text, line " + std::to_string(line) + ": " + what);
}

// Reads one record (a row of fields) at a time. Fields are separated by ',' and records by a
// line end ("\n", "\r\n" or "\r") outside quotes; a field that starts with '"' runs to the next
// lone '"', with "" standing for one quote and commas and line ends taken as they are.
class RecordReader {
public:
    explicit RecordReader(std::string_view text) : m_text(text) {}

    // Fills `fields` with the next record; false at the end of the text. `line` receives the
    // number (from 1) of the line on which the record starts.
    bool Next(std::vector<std::string>& fields, int& line) {
        fields.clear();
        if (m_pos >= m_text.size()) {
            return false;
        }
        // Texts are often joined file by file, so a byte-order mark may open any record.
        if (m_text.substr(m_pos, kByteOrderMark.size()) == kByteOrderMark) {
            m_pos += kByteOrderMark.size();
        }
        line = m_line;
        for (;;) {
            fields.emplace_back();
            std::string& field = fields.back();
            if (m_pos < m_text.size() && m_text[m_pos] == '"') {
                ReadQuoted(field);
            } else {
                ReadPlain(field);
            }
            if (m_pos >= m_text.size()) {
                return true;
            }
            const char c = m_text[m_pos];
            if (c == ',') {
                ++m_pos;
                continue;
            }
            SkipLineEnd();
            return true;
        }
    }

private:
    void ReadPlain(std::string& field) {
        const std::size_t start = m_pos;
        while (m_pos < m_text.size()) {
            const char c = m_text[m_pos];
            if (c == ',' || c == '\n' || c == '\r') {
                break;
            }
            ++m_pos;
        }
        field.assign(m_text.substr(start, m_pos - start));
    }

    void ReadQuoted(std::string& field) {
        const int startLine = m_line;
        ++m_pos; // opening quote
        for (;;) {
            const std::size_t quote = m_text.find('"', m_pos);
            if (quote == std::string_view::npos) {
                Fail(startLine, "a quoted field is not closed");
            }
            AppendCounting(field, m_text.substr(m_pos, quote - m_pos));
            m_pos = quote + 1;
            if (m_pos < m_text.size() && m_text[m_pos] == '"') {
                field.push_back('"');
                ++m_pos;
                continue;
            }
            break;
        }
        if (m_pos < m_text.size()) {
            const char c = m_text[m_pos];
            if (c != ',' && c != '\n' && c != '\r') {
                Fail(m_line, "unexpected text after the closing quote of a field");
            }
        }
    }

    // Appends text from inside quotes, counting its line ends so that later errors name the
    // right line.
    void AppendCounting(std::string& field, std::string_view part) {
        for (std::size_t i = 0; i < part.size(); ++i) {
            if (part[i] == '\n' ||
                (part[i] == '\r' && (i + 1 == part.size() || part[i + 1] != '\n'))) {
                ++m_line;
            }
        }
        field.append(part);
    }

    void SkipLineEnd() {
        if (m_text[m_pos] == '\r') {
            ++m_pos;
            if (m_pos < m_text.size() && m_text[m_pos] == '\n') {
                ++m_pos;
            }
        } else {
            ++m_pos; // '\n'
        }
        ++m_line;
    }

    std::string_view m_text;
    std::size_t m_pos = 0;
    int m_line = 1;
};

bool IsBlank(const std::vector<std::string>& fields) {
    return fields.size() == 1 && fields[0].empty();
}

} // namespace

void LocalizationTable::Merge(std::string_view text) {
    // Merge into a copy so that a text that fails half-way changes nothing.
    LocalizationTable merged = *this;
    merged.MergeChecked(text);
    *this = std::move(merged);
}

void LocalizationTable::MergeChecked(std::string_view text) {
    RecordReader reader(text);
    std::vector<std::string> fields;
    // Column of this text -> language index of the table; empty until the first header row.
    std::vector<int> columns;
    bool haveHeader = false;
    int line = 0;
    while (reader.Next(fields, line)) {
        if (IsBlank(fields)) {
            continue;
        }
        if (fields[0] == kHeaderKey) {
            columns.assign(fields.size(), -1);
            for (std::size_t i = 1; i < fields.size(); ++i) {
                const std::string& language = fields[i];
                if (language.empty()) {
                    Fail(line, "the header row has an empty language name");
                }
                for (std::size_t j = 1; j < i; ++j) {
                    if (fields[j] == language) {
                        Fail(line, "the header row names the language \"" + language + "\" twice");
                    }
                }
                int index = LanguageIndex(language);
                if (index < 0) {
                    index = static_cast<int>(m_languages.size());
                    m_languages.push_back(language);
                }
                columns[i] = index;
            }
            haveHeader = true;
            continue;
        }
        if (!haveHeader) {
            Fail(line, "the first row must be a header row beginning with KEY");
        }
        if (fields[0].empty()) {
            continue; // a row without a key names nothing
        }
        auto [it, inserted] = m_texts.try_emplace(fields[0]);
        Row& row = it->second;
        const std::size_t cells = std::min(fields.size(), columns.size());
        for (std::size_t i = 1; i < cells; ++i) {
            if (fields[i].empty()) {
                continue;
            }
            const auto index = static_cast<std::size_t>(columns[i]);
            if (row.size() <= index) {
                row.resize(index + 1);
            }
            row[index] = std::move(fields[i]);
        }
    }
}

void LocalizationTable::Clear() noexcept {
    m_languages.clear();
    m_texts.clear();
}

int LocalizationTable::LanguageIndex(std::string_view language) const noexcept {
    for (std::size_t i = 0; i < m_languages.size(); ++i) {
        if (m_languages[i] == language) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

const std::string* LocalizationTable::Find(std::string_view key, int language) const noexcept {
    if (language < 0) {
        return nullptr;
    }
    const auto it = m_texts.find(key);
    if (it == m_texts.end()) {
        return nullptr;
    }
    const Row& row = it->second;
    const auto index = static_cast<std::size_t>(language);
    if (index >= row.size() || row[index].empty()) {
        return nullptr;
    }
    return &row[index];
}

bool LocalizationTable::Contains(std::string_view key) const noexcept {
    return m_texts.find(key) != m_texts.end();
}

} // namespace ui
