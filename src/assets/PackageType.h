// The package kind of an asset address, handed to the package hook with every load. Asset items
// use Main.
#pragma once

#include <cstdint>

namespace Common {

enum class PackageType : std::int32_t {
    None = 0,
    Main = 1,
    Art = 2,
    Music = 4,
    MiniGame = 8,
    Animation = 16,
    Particle = 32,
    All = 64, // a kind of its own, not the union of the others
};

} // namespace Common
