// Where the Android bridges find the current activity: a static field of the engine player's Java
// class, as the application's player activity publishes it.
#pragma once

#include <string_view>

namespace components {

// The player's Java class.
inline constexpr std::string_view kPlayerClass = "com.floorglow.player.PlayerActivity";
// Its static field holding the running activity.
inline constexpr std::string_view kCurrentActivityField = "currentActivity";

} // namespace components
