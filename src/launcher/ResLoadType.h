// How the launcher obtains the code bundle, as the update information's "resLoadType" says.
#pragma once

#include <cstdint>

enum class ResLoadType : std::int32_t {
    Debug = 0, // downloaded without the bundle cache
    Local = 1, // read from the application package
    Web = 2,   // downloaded through the bundle cache
};
