/*
 * Reads the RTC account from three environment variables and checks their form before returning
 * them. An unset or empty variable counts as not configured and passes, while a malformed one
 * throws, so no partly filled account reaches the caller.
 */
#include "src/foundation/RtcAccountSettings.h"

#include "platform/base/Errors.h"

#include <charconv>
#include <cstdlib>
#include <string_view>

namespace {

// The variable's text; empty when unset.
std::string_view Variable(const char* name) {
    // The view points into the environment's own storage, so callers copy or parse the text at
    // once.
    const char* value = std::getenv(name);
    return value == nullptr ? std::string_view() : std::string_view(value);
}

bool IsLowerHex(std::string_view text, std::size_t digits) {
    if (text.size() != digits) {
        return false;
    }
    for (char c : text) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) {
            return false;
        }
    }
    return true;
}

std::string ReadHex(const char* name, std::size_t digits) {
    const std::string_view text = Variable(name);
    if (text.empty()) {
        return {};
    }
    if (!IsLowerHex(text, digits)) {
        throw engine::FormatException(std::string(name) + " must be " + std::to_string(digits) +
                                      " lowercase hexadecimal digits.");
    }
    return std::string(text);
}

} // namespace

RtcAccountSettings RtcAccountSettings::FromEnvironment() {
    RtcAccountSettings account;
    const std::string_view appId = Variable(kAppIdVariable);
    if (!appId.empty()) {
        const char* end = appId.data() + appId.size();
        auto [last, error] = std::from_chars(appId.data(), end, account.appId);
        // Parsing stops at the first character that is no digit, so "12a" gives 12 with last short
        // of end and is refused; 4294967296 is refused through the error code.
        if (error != std::errc() || last != end) {
            throw engine::FormatException(std::string(kAppIdVariable) +
                                          " must be a 32-bit unsigned decimal number.");
        }
    }
    account.sign = ReadHex(kSignVariable, 64);
    account.secretKey = ReadHex(kSecretKeyVariable, 32);
    return account;
}
