// The sample game logic's demo window, shipped in the code bundle as "DemoWindow.prefab": a
// show/hide window whose show runner scales and fades its frame in and whose hide runner fades
// it out, a picture loaded from a bundle over the common placeholder, and the on-screen log view.
#pragma once

#include "sample/content/AssetItemsContent.h"

#include <nlohmann/json.hpp>

namespace sample {

inline constexpr const char* kDemoWindowEntry = "DemoWindow.prefab";

nlohmann::json DemoWindowTemplate();
// The bundle with the window's picture "Image/UI_BG/window_bg.png", addressed through the sample
// package hook's table.
NamedBundle DemoWindowPictureBundle();

} // namespace sample
