// A compiled regular expression over UTF-8 text: what Mathematics::GenerateRegex hands to game
// logic, and the tag stripping of Mathematics::ExtractTags.
// Backed by PCRE2, not std::regex: libstdc++'s matcher recurses once per repetition and overflows
// the stack on long input (a tag of 20 000 characters), while PCRE2 keeps its backtracking state on
// the heap under a match limit. Its syntax (lookbehind, named groups, lazy quantifiers, $1 in
// replacements) is also the one game-logic patterns are written in.
#pragma once

#include <memory>
#include <string>
#include <string_view>

struct pcre2_real_code_8;

namespace KelvaraUISystem {

class Regex {
public:
    /// Compiles pattern (UTF-8, Unicode classes); engine::ArgumentException with PCRE2's reason
    /// and the offset when it is not a valid pattern.
    explicit Regex(std::string_view pattern);
    Regex(Regex&&) noexcept = default;
    Regex& operator=(Regex&&) noexcept = default;

    const std::string& Pattern() const { return m_pattern; }

    /// Whether the pattern matches anywhere in input. Input that is not valid UTF-8 is matched as
    /// far as it is valid, never rejected. engine::InvalidOperationException when the match gives
    /// up (PCRE2's match or heap limit).
    bool IsMatch(std::string_view input) const;

    /// input with every match replaced by replacement, in which $1, ${1}, ${name} and $$ are
    /// expanded. engine::ArgumentException for a bad replacement, engine::InvalidOperationException
    /// when the match gives up.
    std::string Replace(std::string_view input, std::string_view replacement) const;

private:
    struct CodeDeleter {
        void operator()(pcre2_real_code_8* code) const noexcept;
    };

    std::string m_pattern;
    std::unique_ptr<pcre2_real_code_8, CodeDeleter> m_code;
};

} // namespace KelvaraUISystem
