// Thresholds shared by the vector types. Game logic depends on them at the edges (a zero vector
// makes a zero angle, a vector shorter than NormalizeEpsilon normalises to zero), so every vector
// type reads them from here.
#pragma once

namespace engine::vector_conventions {

/// Below this length a vector normalises to the zero vector.
inline constexpr float NormalizeEpsilon = 1e-5f;
/// Two vectors compare equal when the squared length of their difference is below this
/// (1e-10, which is 9.9999994e-11 in single precision).
inline constexpr float EqualitySqrEpsilon = NormalizeEpsilon * NormalizeEpsilon;
/// Angle() is 0 when sqrt(|a|^2 * |b|^2) is below this.
inline constexpr float AngleDenominatorEpsilon = 1e-15f;

} // namespace engine::vector_conventions
