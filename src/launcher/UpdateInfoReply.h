// The update-information reply of the info server and the small text rules the launcher applies
// to it: version texts, the background version list and the match of the reply's role ids with
// the stored accounts (which turns the in-game log console on). Used by LoadDll.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace launcher {

// Levels of JSON arrays and objects that a reply (or the stored accounts) may nest, the outer
// object counting as one (default 64; a real reply needs 2). Deeper text is refused before it is
// parsed, as unusable, so that no reply can exhaust the stack of the code that reads it.
inline std::size_t g_maxReplyNesting = 64;

struct UpdateInfoReply {
    std::optional<std::int64_t> serverStatus; // 1: maintenance
    std::string folder;                       // the resource server's folder
    std::string bgVersion;                    // versions of backgrounds 1, 2, 3, joined by ","
    std::string commonVersion;                // version of the code bundle
    std::int32_t resLoadType = 0;             // 0 debug, 1 local, 2 web; other values kept
    std::vector<std::string> roleIds;         // "<server id>,<role id>" each
};

// Whether the reply announces maintenance ("serverStatus" present and 1). Checked before the rest
// is read, as a maintenance reply need not carry the other keys. Throws engine::FormatException
// for text that is no JSON object, nests deeper than g_maxReplyNesting, or has a "serverStatus"
// that is not an integer.
bool IsMaintenance(std::string_view replyText);

// Reads the whole reply. "folder", "bgVersion" and "commonVersion" may be of any JSON kind and
// are read as text; "resLoadType" must be an integer; "roleIds", when present, an array whose
// elements are read as text. Throws engine::FormatException naming what is missing or wrong.
UpdateInfoReply ParseUpdateInfoReply(std::string_view replyText);

// An unsigned 32-bit decimal number, white space around it allowed; anything else gives 0.
std::uint32_t ParseVersion(std::string_view text);

// Splits `text` at "," (empty parts kept) and parses part i into versions[i] for the parts that
// exist (at most three); the others keep their values.
void ApplyBgVersions(std::string_view text, std::array<std::uint32_t, 3>& versions);

// Whether one of the stored accounts (the preference "Accounts": a JSON array of objects with
// "serverId" and an optional "roleId") has a server id and role id that match an element of
// `roleIds`. False without elements or with an empty preference. Throws engine::FormatException
// when the preference is not such an array.
bool MatchesStoredAccount(const std::vector<std::string>& roleIds, std::string_view accounts);

} // namespace launcher
