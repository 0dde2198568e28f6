// The build channel. Selects the current row of the per-channel server table (PackageConfig) and
// is set per build on the configuration component (GameConfig::m_packageEnum).
#pragma once

#include <cstdint>
#include <string>

enum class PackageEnum : std::int32_t {
    Test = 0,
    QA = 1,
    Audit = 2,
    IOS = 3,
    Google = 4,
    Win = 5,
};

// The channel's name as written in the enumeration ("Audit"); a value outside it as its number.
inline std::string PackageEnumName(PackageEnum channel) {
    switch (channel) {
    case PackageEnum::Test:
        return "Test";
    case PackageEnum::QA:
        return "QA";
    case PackageEnum::Audit:
        return "Audit";
    case PackageEnum::IOS:
        return "IOS";
    case PackageEnum::Google:
        return "Google";
    case PackageEnum::Win:
        return "Win";
    }
    return std::to_string(static_cast<std::int32_t>(channel));
}
