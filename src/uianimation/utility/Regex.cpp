#include "src/uianimation/utility/Regex.h"

#include "platform/base/Errors.h"

#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>
#include <string>

namespace KelvaraUISystem {

namespace {

std::string ErrorText(int errorCode) {
    PCRE2_UCHAR buffer[256];
    const int length = pcre2_get_error_message(errorCode, buffer, sizeof(buffer));
    if (length < 0)
        return "PCRE2 error " + std::to_string(errorCode);
    return std::string(reinterpret_cast<const char*>(buffer), static_cast<std::size_t>(length));
}

PCRE2_SPTR Units(std::string_view text) {
    return reinterpret_cast<PCRE2_SPTR>(text.data());
}

// Errors that come from the replacement text rather than from matching (a UTF-8 error is in the
// replacement too: the subject's validity is never checked, see PCRE2_MATCH_INVALID_UTF).
bool IsReplacementError(int rc) {
    switch (rc) {
    case PCRE2_ERROR_BADREPLACEMENT:
    case PCRE2_ERROR_BADREPESCAPE:
    case PCRE2_ERROR_REPMISSINGBRACE:
    case PCRE2_ERROR_BADSUBSTITUTION:
    case PCRE2_ERROR_NOSUBSTRING:
        return true;
    default:
        return rc <= PCRE2_ERROR_UTF8_ERR1 && rc >= PCRE2_ERROR_UTF8_ERR21;
    }
}

[[noreturn]] void ThrowMatchFailure(int errorCode) {
    throw engine::InvalidOperationException("Regular expression match failed: " +
                                            ErrorText(errorCode));
}

} // namespace

void Regex::CodeDeleter::operator()(pcre2_real_code_8* code) const noexcept {
    pcre2_code_free(code);
}

Regex::Regex(std::string_view pattern) : m_pattern(pattern) {
    int errorCode = 0;
    PCRE2_SIZE errorOffset = 0;
    // Compiled from the kept copy: an empty view may hold no buffer at all, which PCRE2 refuses as
    // a missing pattern, while an empty pattern is valid and matches everywhere.
    pcre2_code* code = pcre2_compile(Units(m_pattern), m_pattern.size(),
                                     PCRE2_UTF | PCRE2_UCP | PCRE2_MATCH_INVALID_UTF, &errorCode,
                                     &errorOffset, nullptr);
    if (code == nullptr)
        throw engine::ArgumentException("Invalid pattern '" + m_pattern + "' at offset " +
                                            std::to_string(errorOffset) + ": " +
                                            ErrorText(errorCode),
                                        "pattern");
    m_code.reset(code);
}

bool Regex::IsMatch(std::string_view input) const {
    std::unique_ptr<pcre2_match_data, decltype(&pcre2_match_data_free)> matchData(
        pcre2_match_data_create_from_pattern(m_code.get(), nullptr), &pcre2_match_data_free);
    if (!matchData)
        throw std::bad_alloc();
    const int rc =
        pcre2_match(m_code.get(), Units(input), input.size(), 0, 0, matchData.get(), nullptr);
    if (rc == PCRE2_ERROR_NOMATCH)
        return false;
    if (rc < 0)
        ThrowMatchFailure(rc);
    return true;
}

std::string Regex::Replace(std::string_view input, std::string_view replacement) const {
    // First try with room for the input as it is (the usual case for stripping); when that is too
    // small PCRE2 reports the length it needs and the second pass writes it all.
    std::string output(input.size() + 1, '\0');
    for (int pass = 0; pass < 2; ++pass) {
        PCRE2_SIZE length = output.size();
        const int rc = pcre2_substitute(m_code.get(), Units(input), input.size(), 0,
                                        PCRE2_SUBSTITUTE_GLOBAL | PCRE2_SUBSTITUTE_OVERFLOW_LENGTH |
                                            PCRE2_SUBSTITUTE_UNSET_EMPTY,
                                        nullptr, nullptr, Units(replacement), replacement.size(),
                                        reinterpret_cast<PCRE2_UCHAR*>(output.data()), &length);
        if (rc >= 0) {
            output.resize(length);
            return output;
        }
        if (rc == PCRE2_ERROR_NOMEMORY && pass == 0) {
            output.assign(length, '\0');
            continue;
        }
        if (IsReplacementError(rc))
            throw engine::ArgumentException("Invalid replacement '" + std::string(replacement) +
                                                "': " + ErrorText(rc),
                                            "replacement");
        ThrowMatchFailure(rc);
    }
    ThrowMatchFailure(PCRE2_ERROR_NOMEMORY);
}

} // namespace KelvaraUISystem
