// Fuzz target of the localisation text reader. The first input byte picks a mode:
// - raw: the rest of the input is read as a text; the reader must either accept it or refuse it
//   with a FormatException, and a refused text must leave the table as it was;
// - model: the input drives a generator of valid texts (sections with their own headers, keys and
//   cells from a small alphabet rich in commas, quotes, line ends and multi-byte characters,
//   random quoting, line ends and byte-order marks) beside a plain model of what the table must
//   hold; every (key, language) of the model is looked up after reading.
// Any mismatch aborts, which both libFuzzer and the smoke driver report.
#include "platform/base/Errors.h"
#include "platform/ui/LocalizationTable.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace {

[[noreturn]] void Fail(const char* what, const std::string& detail = {}) {
    std::fprintf(stderr, "localization fuzz: %s %s\n", what, detail.c_str());
    std::abort();
}

class Input {
public:
    Input(const std::uint8_t* data, std::size_t size) : m_data(data), m_size(size) {}
    bool Empty() const { return m_pos >= m_size; }
    std::uint8_t U8() { return m_pos < m_size ? m_data[m_pos++] : 0; }
    std::size_t Below(std::size_t n) { return n == 0 ? 0 : U8() % n; }

private:
    const std::uint8_t* m_data;
    std::size_t m_size;
    std::size_t m_pos = 0;
};

const char* const kPieces[] = {"a",  "b", "K",  "KEY", ",", "\"",           "\"\"", "\n", "\r\n",
                               "\r", " ", "中", "한",  "ภ", "\xEF\xBB\xBF", "x,y",  "é"};
const char* const kLanguages[] = {"Chinese", "English", "Thai", "Korea", "Spain", "TR"};

std::string Piece(Input& in, std::size_t maxPieces) {
    std::string text;
    const std::size_t n = in.Below(maxPieces + 1);
    for (std::size_t i = 0; i < n; ++i) {
        text += kPieces[in.Below(std::size(kPieces))];
    }
    return text;
}

// Writes one field; quotes it when it has to be, and sometimes when it need not be.
void Field(std::string& out, const std::string& value, Input& in) {
    const bool needsQuotes = value.find_first_of(",\"\r\n") != std::string::npos ||
                             (!value.empty() && value.front() == '"');
    if (needsQuotes || in.Below(4) == 0) {
        out += '"';
        for (char c : value) {
            out += c;
            if (c == '"') {
                out += '"';
            }
        }
        out += '"';
    } else {
        out += value;
    }
}

const char* LineEnd(Input& in) {
    switch (in.Below(3)) {
    case 0:
        return "\n";
    case 1:
        return "\r\n";
    default:
        return "\r";
    }
}

void RunModel(Input& in) {
    std::string text;
    std::vector<std::string> languages; // model: order of first appearance
    std::map<std::pair<std::string, std::string>, std::string> texts;
    std::vector<std::string> keys;
    const std::size_t sections = 1 + in.Below(3);
    for (std::size_t s = 0; s < sections; ++s) {
        if (in.Below(2) == 0) {
            text += "\xEF\xBB\xBF";
        }
        // A header of distinct languages.
        std::vector<std::string> columns;
        for (const char* language : kLanguages) {
            if (in.Below(2) == 0) {
                columns.push_back(language);
            }
        }
        text += "KEY";
        for (const std::string& c : columns) {
            text += ',';
            text += c;
            bool known = false;
            for (const std::string& l : languages) {
                known = known || l == c;
            }
            if (!known) {
                languages.push_back(c);
            }
        }
        text += LineEnd(in);
        const std::size_t rows = in.Below(6);
        for (std::size_t r = 0; r < rows; ++r) {
            std::string key = Piece(in, 3);
            // Keys that the reader treats otherwise: none, the header word, a leading mark, or
            // a lone empty field (a blank line).
            if (key.empty() || key == "KEY" || key.rfind("\xEF\xBB\xBF", 0) == 0) {
                key = "k" + key;
            }
            std::string row;
            Field(row, key, in);
            const std::size_t cells = in.Below(columns.size() + 1);
            for (std::size_t c = 0; c < cells; ++c) {
                const std::string value = Piece(in, 3);
                row += ',';
                Field(row, value, in);
                if (!value.empty()) {
                    texts[{key, columns[c]}] = value;
                }
            }
            keys.push_back(key);
            text += row;
            text += LineEnd(in);
        }
    }

    ui::LocalizationTable table;
    try {
        table.Merge(text);
    } catch (const engine::FormatException& error) {
        Fail("valid text refused:", error.what());
    }
    if (table.Languages() != languages) {
        Fail("languages differ");
    }
    for (const std::string& key : keys) {
        if (!table.Contains(key)) {
            Fail("key missing:", key);
        }
        for (const std::string& language : languages) {
            const std::string* found = table.Find(key, table.LanguageIndex(language));
            const auto it = texts.find({key, language});
            if (it == texts.end() ? found != nullptr : (found == nullptr || *found != it->second)) {
                Fail("text differs:", key + " / " + language);
            }
        }
    }
}

void RunRaw(const std::uint8_t* data, std::size_t size) {
    ui::LocalizationTable table;
    table.Merge("KEY,English\nkept,yes\n");
    try {
        table.Merge(std::string_view(reinterpret_cast<const char*>(data), size));
    } catch (const engine::FormatException&) {
        const std::string* kept = table.Find("kept", table.LanguageIndex("English"));
        if (table.Languages().size() != 1 || kept == nullptr || *kept != "yes") {
            Fail("a refused text changed the table");
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    if (data[0] % 2 == 0) {
        RunRaw(data + 1, size - 1);
    } else {
        Input in(data + 1, size - 1);
        RunModel(in);
    }
    return 0;
}
