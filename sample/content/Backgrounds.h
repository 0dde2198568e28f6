// The sample loading backgrounds: small generated pictures, one look per index (1 to 3), so that
// a person (and a test) can tell which background a start showed.
#pragma once

#include "platform/io/Bytes.h"

namespace sample {

// Picture size of every background (pixels). Wide, as the loading screen shows them at 2.2222:1
// or wider.
inline constexpr unsigned kBackgroundWidth = 80;
inline constexpr unsigned kBackgroundHeight = 36;

// PNG bytes of background `index` (1 to 3; throws engine::ArgumentOutOfRangeException otherwise).
// `variant` changes the picture a little (a newer version of the same background).
io::Bytes BackgroundPng(int index, int variant = 0);

} // namespace sample
