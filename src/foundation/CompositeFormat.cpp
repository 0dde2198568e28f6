#include "src/foundation/CompositeFormat.h"

#include "platform/base/Errors.h"

namespace foundation {
namespace {

// Indexes and alignments stop growing at this bound, as the platform's own parser does.
constexpr int kNumberLimit = 1000000;

[[noreturn]] void ThrowMalformed() {
    throw engine::FormatException("Input string was not in a correct format.");
}

[[noreturn]] void ThrowIndexOutOfRange() {
    throw engine::FormatException("Index (zero based) must be greater than or equal to zero and "
                                  "less than the size of the argument list.");
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Walks the composite text once and writes the equivalent fmt text with explicit indexes, so
// that fmt never numbers arguments on its own ("{}" is malformed here).
class Translator {
public:
    Translator(std::string_view format, fmt::format_args args) : m_format(format), m_args(args) {
        m_out.reserve(format.size() + 8);
    }

    std::string Run() {
        while (m_pos < m_format.size()) {
            const char c = m_format[m_pos++];
            if (c == '}') {
                if (m_pos < m_format.size() && m_format[m_pos] == '}') {
                    ++m_pos;
                    m_out += "}}";
                    continue;
                }
                ThrowMalformed();
            }
            if (c != '{') {
                m_out += c;
                continue;
            }
            if (m_pos < m_format.size() && m_format[m_pos] == '{') {
                ++m_pos;
                m_out += "{{";
                continue;
            }
            Item();
        }
        return std::move(m_out);
    }

private:
    // Current character; a text that ends inside an item is malformed.
    char Peek() const {
        if (m_pos >= m_format.size()) {
            ThrowMalformed();
        }
        return m_format[m_pos];
    }

    void SkipSpaces() {
        while (m_pos < m_format.size() && m_format[m_pos] == ' ') {
            ++m_pos;
        }
    }

    int Number() {
        if (!IsDigit(Peek())) {
            ThrowMalformed();
        }
        int value = 0;
        do {
            value = value * 10 + (m_format[m_pos++] - '0');
        } while (IsDigit(Peek()) && value < kNumberLimit);
        return value;
    }

    void Item() {
        const int index = Number();
        if (!m_args.get(index)) {
            ThrowIndexOutOfRange();
        }
        SkipSpaces();

        bool leftAlign = false;
        int width = 0;
        if (Peek() == ',') {
            ++m_pos;
            SkipSpaces();
            if (Peek() == '-') {
                leftAlign = true;
                ++m_pos;
            }
            width = Number();
        }
        SkipSpaces();

        std::string_view spec;
        if (Peek() == ':') {
            const std::size_t start = ++m_pos;
            while (Peek() != '}') {
                // Braces inside a spec would be fmt's nested fields; they have no meaning here.
                if (m_format[m_pos] == '{') {
                    ThrowMalformed();
                }
                ++m_pos;
            }
            spec = m_format.substr(start, m_pos - start);
        }
        if (Peek() != '}') {
            ThrowMalformed();
        }
        ++m_pos;

        fmt::format_to(std::back_inserter(m_out), "{{{}", index);
        if (width > 0 || !spec.empty()) {
            m_out += ':';
            if (width > 0) {
                fmt::format_to(std::back_inserter(m_out), "{}{}", leftAlign ? '<' : '>', width);
            }
            m_out += spec;
        }
        m_out += '}';
    }

    std::string_view m_format;
    fmt::format_args m_args;
    std::size_t m_pos = 0;
    std::string m_out;
};

} // namespace

std::string FormatComposite(std::string_view format, fmt::format_args args) {
    const std::string translated = Translator(format, args).Run();
    try {
        return fmt::vformat(translated, args);
    } catch (const fmt::format_error& e) {
        throw engine::FormatException(e.what());
    }
}

} // namespace foundation
