/*
 * The reply text is parsed afresh by each of IsMaintenance and ParseUpdateInfoReply, both through
 * ParseObject, which bounds the nesting before the JSON parser runs. Stored accounts pass the same
 * bound in MatchesStoredAccount. Structural errors surface as engine::FormatException, whereas a
 * bad version text quietly becomes 0. No state is kept between calls apart from the adjustable
 * nesting limit.
 */
#include "src/launcher/UpdateInfoReply.h"

#include "platform/base/Errors.h"
#include "platform/base/StringTools.h"

#include <algorithm>
#include <charconv>
#include <nlohmann/json.hpp>

namespace launcher {
namespace {

using nlohmann::json;

// The deepest nesting of arrays and objects in JSON text, brackets inside strings left out. Stops
// counting once past `limit`.
std::size_t NestingDepth(std::string_view text, std::size_t limit) {
    // One pass without recursion, so the check itself uses constant stack. For example, {"a":[1]}
    // gives 2, while a bracket within quotes adds nothing. The result is at most limit + 1, which
    // is enough for the caller's comparison.
    std::size_t depth = 0;
    std::size_t deepest = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size() && deepest <= limit; ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\') {
                ++i; // the escaped character cannot end the string
            } else if (c == '"') {
                inString = false;
            }
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            deepest = std::max(deepest, ++depth);
        } else if ((c == ']' || c == '}') && depth > 0) {
            // The test on depth keeps a stray closing bracket from wrapping the unsigned counter;
            // such text is left for the parser to reject.
            --depth;
        }
    }
    return deepest;
}

// Parses JSON text whose nesting is within the bound; `what` names it in the error.
json ParseBounded(std::string_view text, const char* what) {
    if (NestingDepth(text, g_maxReplyNesting) > g_maxReplyNesting) {
        throw engine::FormatException(std::string(what) + " nests deeper than " +
                                      std::to_string(g_maxReplyNesting) + " levels.");
    }
    // With exceptions turned off, a syntax error yields a discarded value instead of a throw, so
    // callers must test is_discarded() before using the result.
    return json::parse(text, nullptr, false);
}

json ParseObject(std::string_view text) {
    json reply = ParseBounded(text, "The update information");
    if (reply.is_discarded() || !reply.is_object()) {
        throw engine::FormatException("The update information is not a JSON object.");
    }
    return reply;
}

// A value of any kind as text: a string's content, a number or boolean as written in JSON.
std::string AsText(const json& value) {
    // A string is returned without its quotes, which dump() would add. Booleans become "True" or
    // "False" with a capital, and a number such as 12 becomes "12".
    if (value.is_string()) {
        return value.get<std::string>();
    }
    if (value.is_boolean()) {
        return value.get<bool>() ? "True" : "False";
    }
    return value.dump();
}

// A null value counts as missing. The returned reference points into `reply`, which must outlive
// its use.
const json& Required(const json& reply, const char* key) {
    const auto found = reply.find(key);
    if (found == reply.end() || found->is_null()) {
        throw engine::FormatException(std::string("The update information has no \"") + key +
                                      "\".");
    }
    return *found;
}

std::int64_t AsInteger(const json& value, const char* key) {
    // A number written with a fraction, such as 1.0, is a floating-point value to the parser and
    // is refused too.
    if (!value.is_number_integer()) {
        throw engine::FormatException(std::string("The update information's \"") + key +
                                      "\" is not an integer.");
    }
    return value.get<std::int64_t>();
}

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

} // namespace

// A missing or null status means no maintenance; a status of another JSON kind throws instead of
// being taken as false.
bool IsMaintenance(std::string_view replyText) {
    const json reply = ParseObject(replyText);
    const auto status = reply.find("serverStatus");
    return status != reply.end() && !status->is_null() && AsInteger(*status, "serverStatus") == 1;
}

UpdateInfoReply ParseUpdateInfoReply(std::string_view replyText) {
    const json reply = ParseObject(replyText);
    UpdateInfoReply parsed;
    if (const auto status = reply.find("serverStatus");
        status != reply.end() && !status->is_null()) {
        parsed.serverStatus = AsInteger(*status, "serverStatus");
    }
    parsed.folder = AsText(Required(reply, "folder"));
    parsed.bgVersion = AsText(Required(reply, "bgVersion"));
    parsed.commonVersion = AsText(Required(reply, "commonVersion"));
    const std::int64_t loadType = AsInteger(Required(reply, "resLoadType"), "resLoadType");
    // Checked in 64 bits before the cast, which would otherwise turn 4294967296 into 0, a valid
    // load type.
    if (loadType < INT32_MIN || loadType > INT32_MAX) {
        throw engine::FormatException("The update information's \"resLoadType\" is out of range.");
    }
    parsed.resLoadType = static_cast<std::int32_t>(loadType);
    if (const auto roles = reply.find("roleIds"); roles != reply.end() && !roles->is_null()) {
        if (!roles->is_array()) {
            throw engine::FormatException("The update information's \"roleIds\" is not a list.");
        }
        for (const json& element : *roles) {
            parsed.roleIds.push_back(AsText(element));
        }
    }
    return parsed;
}

// The whole remainder must be digits: " +12 " gives 12, while "1.2", "-1" and "4294967296" give 0.
// A caller therefore can't tell an unusable text from a real version 0.
std::uint32_t ParseVersion(std::string_view text) {
    while (!text.empty() && IsSpace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsSpace(text.back()))
        text.remove_suffix(1);
    // std::from_chars accepts no leading plus sign, so one is removed here; a second one makes the
    // result 0.
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
    }
    std::uint32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) {
        return 0;
    }
    return value;
}

// An empty part is still a part: "5,,7" sets 5, 0 and 7, whereas "5,7" leaves the third version
// untouched.
void ApplyBgVersions(std::string_view text, std::array<std::uint32_t, 3>& versions) {
    const std::vector<std::string_view> parts = base::Split(text, ',');
    for (std::size_t i = 0; i < parts.size() && i < versions.size(); ++i) {
        versions[i] = ParseVersion(parts[i]);
    }
}

bool MatchesStoredAccount(const std::vector<std::string>& roleIds, std::string_view accounts) {
    // Returns before parsing, so malformed stored accounts raise no error when there are no role
    // ids to compare.
    if (roleIds.empty() || accounts.empty()) {
        return false;
    }
    const json stored = ParseBounded(accounts, "The stored accounts");
    if (stored.is_discarded() || !stored.is_array()) {
        throw engine::FormatException("The stored accounts are not a JSON list.");
    }
    // The outer loop goes on after a match, so a later account without a "serverId" still throws.
    bool match = false;
    for (const json& account : stored) {
        if (!account.is_object() || !account.contains("serverId") ||
            account["serverId"].is_null()) {
            throw engine::FormatException("A stored account has no \"serverId\".");
        }
        const std::string serverId = AsText(account["serverId"]);
        const auto role = account.find("roleId");
        // An account without a role compares as an empty role id, so the element "3," matches
        // server 3 with no role. Since AsText is applied, a stored number 3 and a stored string
        // "3" match alike.
        const std::string roleId = role == account.end() || role->is_null() ? "" : AsText(*role);
        for (const std::string& element : roleIds) {
            const std::vector<std::string_view> parts = base::Split(element, ',');
            // Parts after the second are ignored, and an element without a comma matches nothing.
            if (parts.size() >= 2 && parts[0] == serverId && parts[1] == roleId) {
                match = true;
                break;
            }
        }
    }
    return match;
}

} // namespace launcher
