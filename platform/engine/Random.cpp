/*
 * Integers and floats are drawn from one shared Mersenne Twister, so a draw by one caller shifts
 * the numbers the next one gets.
 */
#include "platform/engine/Random.h"

#include <algorithm>
#include <random>

namespace engine {

namespace {
// Seeded from the system's random device on first use, unless InitState reseeds it.
std::mt19937& Generator() {
    static std::mt19937 generator{std::random_device{}()};
    return generator;
}
} // namespace

int Random::Range(int minInclusive, int maxExclusive) {
    // An empty range draws nothing, so the sequence does not advance.
    if (maxExclusive <= minInclusive) {
        return minInclusive;
    }
    // The distribution includes both bounds, hence the minus one: Range(0, 3) picks 0, 1 or 2.
    std::uniform_int_distribution<long long> pick(minInclusive,
                                                  static_cast<long long>(maxExclusive) - 1);
    return static_cast<int>(pick(Generator()));
}

float Random::Value() {
    // Every 32-bit draw maps onto [0, 1]: 0 and 0xFFFFFFFF reach the two ends exactly.
    const std::uint32_t draw = Generator()();
    return static_cast<float>(static_cast<double>(draw) / 4294967295.0);
}

float Random::Range(float minInclusive, float maxInclusive) {
    const float t = Value();
    const float value = t >= 1.0f ? maxInclusive : minInclusive + (maxInclusive - minInclusive) * t;
    // Rounding must not step outside the range.
    return std::clamp(value, std::min(minInclusive, maxInclusive),
                      std::max(minInclusive, maxInclusive));
}

void Random::InitState(std::uint32_t seed) {
    Generator().seed(seed);
}

} // namespace engine
