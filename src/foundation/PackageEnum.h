// The build channel. Selects the current row of the per-channel server table (PackageConfig) and
// is set per build on the configuration component (GameConfig::m_packageEnum).
#pragma once

#include <cstdint>

enum class PackageEnum : std::int32_t {
    Test = 0,
    QA = 1,
    Audit = 2,
    IOS = 3,
    Google = 4,
    Win = 5,
};
