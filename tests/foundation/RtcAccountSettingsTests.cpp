// The RTC account comes from the environment: unset means no value, well-formed values are taken
// as they stand, malformed ones are refused with a message that never carries the value.
#include "platform/base/Errors.h"
#include "src/foundation/RtcAccountSettings.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <optional>
#include <string>

namespace {

// 64 lowercase hexadecimal digits, and the key below has 32. The malformed cases further down are
// cut from these two strings, so changing a length or a letter case here also changes what those
// cases prove.
const std::string kSign = "0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef";
const std::string kKey = "fedcba9876543210fedcba9876543210";

// Sets (or unsets, for nullopt) the three variables for one case and restores them after.
class ScopedEnvironment {
public:
    ScopedEnvironment(std::optional<std::string> appId, std::optional<std::string> sign,
                      std::optional<std::string> key) {
        Set(RtcAccountSettings::kAppIdVariable, appId);
        Set(RtcAccountSettings::kSignVariable, sign);
        Set(RtcAccountSettings::kSecretKeyVariable, key);
    }
    ~ScopedEnvironment() {
        for (const char* name :
             {RtcAccountSettings::kAppIdVariable, RtcAccountSettings::kSignVariable,
              RtcAccountSettings::kSecretKeyVariable}) {
            unsetenv(name);
        }
    }

private:
    static void Set(const char* name, const std::optional<std::string>& value) {
        if (value) {
            // The last argument makes setenv replace a value that is already there, for example
            // one set by the shell that started the tests. An empty string still sets the
            // variable, which is a different state from nullopt.
            setenv(name, value->c_str(), 1);
        } else {
            unsetenv(name);
        }
    }
};

TEST(RtcAccountSettings, UnsetOrEmptyVariablesGiveNoValue) {
    {
        ScopedEnvironment env(std::nullopt, std::nullopt, std::nullopt);
        const RtcAccountSettings account = RtcAccountSettings::FromEnvironment();
        EXPECT_EQ(account.appId, 0u);
        EXPECT_EQ(account.sign, "");
        EXPECT_EQ(account.secretKey, "");
    }
    {
        // Here the variables exist but hold nothing. The reader has to treat that like the unset
        // state above and not refuse it as malformed.
        ScopedEnvironment env("", "", "");
        const RtcAccountSettings account = RtcAccountSettings::FromEnvironment();
        EXPECT_EQ(account.appId, 0u);
        EXPECT_EQ(account.sign, "");
    }
}

TEST(RtcAccountSettings, WellFormedValuesAreTaken) {
    // 4294967295 is the largest 32-bit unsigned number, so it must pass, while the first malformed
    // case is one higher and must not.
    ScopedEnvironment env("4294967295", kSign, kKey);
    const RtcAccountSettings account = RtcAccountSettings::FromEnvironment();
    EXPECT_EQ(account.appId, 4294967295u);
    EXPECT_EQ(account.sign, kSign);
    EXPECT_EQ(account.secretKey, kKey);
}

struct MalformedCase {
    const char* what;
    std::optional<std::string> appId, sign, key;
    const char* variable;
    std::string secret; // must not appear in the message
};

TEST(RtcAccountSettings, MalformedValuesAreRefusedWithoutShowingThem) {
    // Each row spoils one value and keeps the other two well formed, so the variable named in the
    // message can only come from that value. The sign loses one digit (63), or keeps 64 with six
    // capitals. The key keeps 32 characters but starts with "zz", or grows to 33.
    const MalformedCase cases[] = {
        {"app id overflows", "4294967296", kSign, kKey, RtcAccountSettings::kAppIdVariable,
         "4294967296"},
        {"app id negative", "-17", kSign, kKey, RtcAccountSettings::kAppIdVariable, "-17"},
        {"app id with trailing text", "123abc", kSign, kKey, RtcAccountSettings::kAppIdVariable,
         "123abc"},
        {"sign too short", "1", kSign.substr(1), kKey, RtcAccountSettings::kSignVariable,
         kSign.substr(1)},
        {"sign in capitals", "1", "ABCDEF" + kSign.substr(6), kKey,
         RtcAccountSettings::kSignVariable, "ABCDEF" + kSign.substr(6)},
        {"key not hexadecimal", "1", kSign, "zz" + kKey.substr(2),
         RtcAccountSettings::kSecretKeyVariable, "zz" + kKey.substr(2)},
        {"key too long", "1", kSign, kKey + "0", RtcAccountSettings::kSecretKeyVariable,
         kKey + "0"},
    };
    for (const MalformedCase& c : cases) {
        // Built inside the loop body, so the variables of one row are cleared before the next row
        // sets its own.
        ScopedEnvironment env(c.appId, c.sign, c.key);
        try {
            RtcAccountSettings::FromEnvironment();
            // Reached only when the malformed value was accepted. An exception of a type unrelated
            // to FormatException passes the handler below and fails the whole test.
            ADD_FAILURE() << c.what << ": accepted";
        } catch (const engine::FormatException& e) {
            const std::string message = e.what();
            EXPECT_NE(message.find(c.variable), std::string::npos) << c.what;
            EXPECT_EQ(message.find(c.secret), std::string::npos) << c.what;
        }
    }
}

} // namespace
