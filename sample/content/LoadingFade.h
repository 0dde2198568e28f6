// The sample loading screen's closing animation: an action runner on the screen's root that
// fades the panel out, shrinks the bar's anchor and plays a short clip side by side, then calls
// back; the sample game logic runs it at the hand-over. Adds it to the screen's template and
// writes its clip into the resources.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

namespace sample {

// The clip's resource path (without extension).
inline constexpr const char* kLoadingPulseClipPath = "Anim/LoadingPulse";

// The loading screen template with the runner and its actions added; writes the clip file
// below `resourcesDir`.
nlohmann::json WithLoadingFade(nlohmann::json loadingScreen, const std::string& resourcesDir);

} // namespace sample
