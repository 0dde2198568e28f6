// The RTC vendor's account, a deployment setting: the build carries no value for it. GameConfig
// reads it from the environment on first use and keeps it for the game logic's real-time
// communication; nothing inside the system uses it. Values are never logged.
#pragma once

#include <cstdint>
#include <string>

struct RtcAccountSettings {
    // Environment variables that carry the account; an unset or empty one leaves its value 0 or
    // empty.
    static constexpr const char* kAppIdVariable = "FLOORGLOW_ZEGO_APPID";         // decimal u32
    static constexpr const char* kSignVariable = "FLOORGLOW_ZEGO_SIGN";           // 64 hex digits
    static constexpr const char* kSecretKeyVariable = "FLOORGLOW_ZEGO_SECRETKEY"; // 32 hex digits

    std::uint32_t appId = 0; // application id at the vendor
    std::string sign;        // application sign, 64 lowercase hexadecimal digits
    std::string secretKey;   // secret key, 32 lowercase hexadecimal digits

    // Reads the three variables now. A malformed value throws engine::FormatException whose
    // message names the variable and the expected form, never the value.
    static RtcAccountSettings FromEnvironment();
};
