/*
 * Checks how the launcher reads the server's update-information reply and the small texts inside
 * it, by calling the parsing functions directly on strings, with no launcher or server running.
 * IsMaintenance looks at the status alone, while ParseUpdateInfoReply wants the full set of keys.
 * Replies of the wrong shape raise FormatException, but version texts are read leniently and fall
 * back to 0. MatchesStoredAccount compares the reply's role ids with a stored list of accounts.
 * The last test covers the percentage and date texts. Most tests walk a table of inputs and share
 * no state.
 */
#include "platform/base/Errors.h"
#include "src/foundation/CultureText.h"
#include "src/launcher/UpdateInfoReply.h"

#include <gtest/gtest.h>

namespace {

using launcher::ApplyBgVersions;
using launcher::IsMaintenance;
using launcher::MatchesStoredAccount;
using launcher::ParseUpdateInfoReply;
using launcher::ParseVersion;

// The smallest reply that parses: folder, bgVersion, commonVersion and resLoadType. The refused
// replies below each depart from this shape in one place.
constexpr const char* kComplete =
    R"({"folder":"day1","bgVersion":"1,2,3","commonVersion":"7","resLoadType":2})";

TEST(UpdateInfoReplyTests, MaintenanceOnlyForServerStatusOne) {
    const struct {
        const char* reply;
        bool maintenance;
    } cases[] = {
        {R"({"serverStatus":1})", true}, // the other keys need not be there
        {R"({"serverStatus":1,"folder":"x"})", true},
        {R"({"serverStatus":0,"folder":"x"})", false},
        {R"({"serverStatus":2})", false},
        {R"({"serverStatus":-1})", false},
        {R"({"serverStatus":null})", false},
        {R"({"folder":"x"})", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsMaintenance(c.reply), c.maintenance) << c.reply;
    }
    // The status must be a number: "1" in quotes is refused, not read as 1, whereas a null or
    // absent status simply means no maintenance. A reply whose top level is a list is refused as
    // well.
    EXPECT_THROW(IsMaintenance(R"({"serverStatus":"1"})"), engine::FormatException);
    EXPECT_THROW(IsMaintenance("not json"), engine::FormatException);
    EXPECT_THROW(IsMaintenance("[1]"), engine::FormatException);
}

TEST(UpdateInfoReplyTests, TextKeysAcceptAnyKindAndLoadTypeMustBeAnInteger) {
    const launcher::UpdateInfoReply reply = ParseUpdateInfoReply(
        R"({"folder":20240105,"bgVersion":"3, 4,","commonVersion":12,"resLoadType":7,
            "roleIds":["1,100", 2, "3,"]})");
    // A number is taken over as its text, so 20240105 arrives as a folder name.
    EXPECT_EQ(reply.folder, "20240105");
    // The version text is passed on untouched, with its space and trailing comma; splitting it is
    // the work of ApplyBgVersions.
    EXPECT_EQ(reply.bgVersion, "3, 4,");
    EXPECT_EQ(reply.commonVersion, "12");
    EXPECT_EQ(reply.resLoadType, 7); // outside 0..2: kept, the launcher downloads like Debug
    EXPECT_EQ(reply.roleIds, (std::vector<std::string>{"1,100", "2", "3,"}));
    // An absent status stays empty and does not become 0, so callers can tell the two apart.
    EXPECT_FALSE(reply.serverStatus);

    // The first four replies each leave out one required key. The others give a load type in
    // quotes, a null folder, and role ids as one text where a list is needed.
    for (
        const char* broken : {
            R"({"bgVersion":"1","commonVersion":"1","resLoadType":2})",
            R"({"folder":"d","commonVersion":"1","resLoadType":2})",
            R"({"folder":"d","bgVersion":"1","resLoadType":2})",
            R"({"folder":"d","bgVersion":"1","commonVersion":"1"})",
            R"({"folder":"d","bgVersion":"1","commonVersion":"1","resLoadType":"2"})",
            R"({"folder":null,"bgVersion":"1","commonVersion":"1","resLoadType":2})",
            R"({"folder":"d","bgVersion":"1","commonVersion":"1","resLoadType":2,"roleIds":"1,2"})",
        }) {
        EXPECT_THROW(ParseUpdateInfoReply(broken), engine::FormatException) << broken;
    }
    // The control for the loop above: the complete reply passes, so the refusals come from the one
    // thing changed in each.
    EXPECT_NO_THROW(ParseUpdateInfoReply(kComplete));
}

// A reply nested past the bound is refused as unusable before anything reads it, wherever the
// nesting hides; brackets inside strings do not count.
TEST(UpdateInfoReplyTests, DeeplyNestedRepliesAreRefused) {
    // Deep enough that a reader which calls itself once per level could run out of stack before it
    // reported anything.
    const std::size_t deep = 100'000;
    const std::string nested = std::string(deep, '[') + std::string(deep, ']');
    // The remaining keys are valid, so in the first two replies the nesting is the only reason for
    // a refusal.
    const std::string rest = R"("bgVersion": "1", "commonVersion": "1", "resLoadType": 2)";
    for (const std::string& reply : {
             R"({"folder": )" + nested + ", " + rest + "}",
             R"({"folder": "v1", "roleIds": [)" + nested + "], " + rest + "}",
             R"({"serverStatus": )" + nested + "}",
         }) {
        EXPECT_THROW(launcher::IsMaintenance(reply), engine::FormatException);
        EXPECT_THROW(launcher::ParseUpdateInfoReply(reply), engine::FormatException);
    }
    // The stored accounts are parsed under the same bound as the reply.
    EXPECT_THROW(launcher::MatchesStoredAccount({"1,2"}, nested), engine::FormatException);

    // The reply's own braces take up one level, so one bracket fewer than the bound reaches it
    // exactly and must still be accepted.
    const std::string atBound = std::string(launcher::g_maxReplyNesting - 1, '[') +
                                std::string(launcher::g_maxReplyNesting - 1, ']');
    const auto parsed = launcher::ParseUpdateInfoReply(
        R"({"folder": )" + atBound +
        R"(, "bgVersion": "[[[[", "commonVersion": "1", "resLoadType": 2})");
    // A list given as the folder is kept as its raw text, in line with text keys accepting any
    // kind.
    EXPECT_EQ(parsed.folder, atBound);
    EXPECT_EQ(parsed.bgVersion, "[[[[");
}

TEST(UpdateInfoReplyTests, VersionTextsParseAsUnsigned32BitOrGiveZero) {
    // The whole text must be one number, apart from blanks around it: "12abc" gives 0, not 12.
    // Likewise "-1" gives 0 and does not wrap to 4294967295. A result of 0 can therefore mean
    // either version 0 or an unreadable text.
    const struct {
        const char* text;
        std::uint32_t value;
    } cases[] = {
        {"7", 7},          {" 42\t", 42}, {"+5", 5},   {"4294967295", 4294967295u},
        {"4294967296", 0}, {"-1", 0},     {"", 0},     {"   ", 0},
        {"1.5", 0},        {"12abc", 0},  {"0x10", 0}, {"1 2", 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ParseVersion(c.text), c.value) << '"' << c.text << '"';
    }
}

TEST(UpdateInfoReplyTests, BackgroundVersionsReplaceOnlyThePartsGiven) {
    // A part that is present but unreadable becomes 0, while a part that is absent leaves its
    // version alone. Empty text counts as one empty part, so {1, 2, 3} becomes {0, 2, 3}; a fourth
    // part is ignored.
    const struct {
        const char* what;
        const char* text;
        std::array<std::uint32_t, 3> before, after;
    } cases[] = {
        {"three numbers", "4,5,6", {1, 1, 1}, {4, 5, 6}},
        {"two numbers: background 3 keeps its version", "4,5", {1, 1, 9}, {4, 5, 9}},
        {"two commas with nothing between: that one becomes 0", "4,,6", {1, 1, 1}, {4, 0, 6}},
        {"a first part that is no number", "new,5,6", {1, 1, 1}, {0, 5, 6}},
        {"more than three parts", "4,5,6,7", {1, 1, 1}, {4, 5, 6}},
        {"empty text", "", {1, 2, 3}, {0, 2, 3}},
        {"spaces around the numbers", " 4 , 5 ,6 ", {0, 0, 0}, {4, 5, 6}},
    };
    for (const auto& c : cases) {
        // ApplyBgVersions changes the array in place, so it works on a copy of the row's starting
        // values.
        std::array<std::uint32_t, 3> versions = c.before;
        ApplyBgVersions(c.text, versions);
        EXPECT_EQ(versions, c.after) << c.what;
    }
}

TEST(UpdateInfoReplyTests, ConsoleMatchNeedsServerAndRoleOfOneStoredAccount) {
    // A role id is "server,role", and both halves must match the same account. "1,100" fits
    // serverId 1 with roleId 100. A missing roleId is read as empty and so matches "1,", but an
    // element without a comma matches nothing.
    const struct {
        const char* what;
        std::vector<std::string> roleIds;
        const char* accounts;
        bool match;
    } cases[] = {
        {"no role ids", {}, R"([{"serverId":"1","roleId":"100"}])", false},
        {"no stored accounts", {"1,100"}, "", false},
        {"server and role match", {"9,9", "1,100"}, R"([{"serverId":"1","roleId":"100"}])", true},
        {"role differs", {"1,101"}, R"([{"serverId":"1","roleId":"100"}])", false},
        {"server differs", {"2,100"}, R"([{"serverId":"1","roleId":"100"}])", false},
        {"numbers compare as text", {"1,100"}, R"([{"serverId":1,"roleId":100}])", true},
        {"no roleId matches an empty role part", {"1,"}, R"([{"serverId":"1"}])", true},
        {"no roleId does not match a role", {"1,100"}, R"([{"serverId":"1"}])", false},
        {"an element without a comma", {"1"}, R"([{"serverId":"1","roleId":""}])", false},
        {"a later account matches",
         {"2,200"},
         R"([{"serverId":"1","roleId":"100"},{"serverId":"2","roleId":"200"}])",
         true},
        {"an empty list of accounts", {"1,100"}, "[]", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(MatchesStoredAccount(c.roleIds, c.accounts), c.match) << c.what;
    }
    // The server id is required, unlike the role id: an account without it is an error. Empty text
    // means no accounts, yet an object in place of the list is refused.
    for (const char* broken : {"{}", "not json", R"([{"roleId":"1"}])", "[1]"}) {
        EXPECT_THROW(MatchesStoredAccount({"1,2"}, broken), engine::FormatException) << broken;
    }
}

TEST(UpdateInfoReplyTests, CultureTexts) {
    const struct {
        double value;
        const char* text;
    } percents[] = {{0.0, "0.00 %"},       {0.1, "10.00 %"},    {0.1f, "10.00 %"},
                    {0.123456, "12.35 %"}, {0.00005, "0.01 %"}, {1.0, "100.00 %"}};
    for (const auto& c : percents) {
        EXPECT_EQ(culture::PercentText(c.value), c.text) << c.value;
    }
    using namespace std::chrono;
    // The month comes first: 5 January is written 01/05. Single digits are padded with a zero.
    EXPECT_EQ(
        culture::DateTimeText(local_days(year(2027) / 1 / 5) + hours(7) + minutes(3) + seconds(9)),
        "01/05/2027 07:03:09");
    // The current time cannot be predicted, so only the length is compared: 19 characters whatever
    // the date, thanks to the padding.
    EXPECT_EQ(culture::LocalDateTimeText().size(), std::string("01/05/2027 07:03:09").size());
}

} // namespace
