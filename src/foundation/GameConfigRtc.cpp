// GameConfig's RTC account fields, filled from the deployment's environment on first use.
#include "src/foundation/GameConfig.h"
#include "src/foundation/RtcAccountSettings.h"

#include <optional>

namespace {

// Filled on the first successful read; a failed read keeps nothing, so the next use reads again.
// Main thread only, like every static setting of GameConfig.
RtcAccountSettings& Account() {
    static std::optional<RtcAccountSettings> account;
    if (!account) {
        account = RtcAccountSettings::FromEnvironment();
    }
    return *account;
}

} // namespace

std::uint32_t& GameConfig::ZEGO_APPID() {
    return Account().appId;
}

std::string& GameConfig::ZEGO_SIGN() {
    return Account().sign;
}

std::string& GameConfig::ZEGO_SECRETKEY() {
    return Account().secretKey;
}
