// The engine's random numbers: integers in a half-open range and floats in a closed range, from
// one process-wide generator. Seed it with InitState for repeatable tests. Main thread only.
#pragma once

#include <cstdint>

namespace engine {

class Random {
public:
    // An integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
    static int Range(int minInclusive, int maxExclusive);
    // A float in [minInclusive, maxInclusive] (the bounds may come in either order).
    static float Range(float minInclusive, float maxInclusive);
    // A float in [0, 1], both ends included.
    static float Value();
    // Restarts the sequence: the same seed gives the same numbers.
    static void InitState(std::uint32_t seed);
};

} // namespace engine
