/*
 * Computes each easing curve directly from t, without clamping it. The in-out forms squeeze an in
 * curve into the first half and an out curve into the second, meeting at 0.5. Some families build
 * on shared helpers: Power for the polynomials, Bounce::easeOut for all bounces and calc for the
 * elastic swings. The only changeable state is the elastic amplitude, which affects every caller.
 */
#include "src/movement/Easing.h"

#include <cmath>

namespace {
constexpr float kHalfPi = 1.5707964f;
constexpr float kTwoPi = 6.2831855f;

// Keeps the sign of a negative base when n is odd: Power(-0.5, 5) is -0.03125, while Power(-0.5,
// 4) is 0.0625. That is why the quartic out form subtracts from 1 and the quintic one adds 1.
float Power(float t, int n) {
    float result = 1.0f;
    for (int i = 0; i < n; ++i) {
        result *= t;
    }
    return result;
}
} // namespace

float Easing::Linear::easeIn(float t) {
    return t;
}
float Easing::Linear::easeOut(float t) {
    return t;
}
float Easing::Linear::easeInOut(float t) {
    return t;
}

float Easing::Quartic::easeIn(float t) {
    return Power(t, 4);
}
float Easing::Quartic::easeOut(float t) {
    return 1.0f - Power(t - 1.0f, 4);
}
float Easing::Quartic::easeInOut(float t) {
    return t <= 0.5f ? 0.5f * Power(2.0f * t, 4) : 1.0f - 0.5f * Power(2.0f * t - 2.0f, 4);
}

float Easing::Quintic::easeIn(float t) {
    return Power(t, 5);
}
float Easing::Quintic::easeOut(float t) {
    return Power(t - 1.0f, 5) + 1.0f;
}
float Easing::Quintic::easeInOut(float t) {
    return t <= 0.5f ? 0.5f * Power(2.0f * t, 5) : 0.5f * Power(2.0f * t - 2.0f, 5) + 1.0f;
}

float Easing::Sinusoidal::easeIn(float t) {
    return std::sin((t - 1.0f) * kHalfPi) + 1.0f;
}
float Easing::Sinusoidal::easeOut(float t) {
    return std::sin(t * kHalfPi);
}
float Easing::Sinusoidal::easeInOut(float t) {
    return t <= 0.5f ? 0.5f * (std::sin((2.0f * t - 1.0f) * kHalfPi) + 1.0f)
                     : 0.5f * std::sin((2.0f * t - 1.0f) * kHalfPi) + 0.5f;
}

// Does not quite reach 0 at the start: t = 0 gives 2^-10, about 0.001. The out form likewise ends
// at about 0.999, so a caller that needs the exact end must set it itself.
float Easing::Exponential::easeIn(float t) {
    return std::pow(2.0f, 10.0f * (t - 1.0f));
}
float Easing::Exponential::easeOut(float t) {
    return 1.0f - std::pow(2.0f, -10.0f * t);
}
float Easing::Exponential::easeInOut(float t) {
    const float u = 2.0f * t - 1.0f;
    return t <= 0.5f ? 0.5f * std::pow(2.0f, 10.0f * u)
                     : 0.5f + 0.5f * (1.0f - std::pow(2.0f, -10.0f * u));
}

// A t above 1 makes the root's argument negative and the result NaN.
float Easing::Circular::easeIn(float t) {
    return 1.0f - std::sqrt(1.0f - t * t);
}
float Easing::Circular::easeOut(float t) {
    return std::sqrt(1.0f - (t - 1.0f) * (t - 1.0f));
}
float Easing::Circular::easeInOut(float t) {
    if (t <= 0.5f) {
        const float v = 2.0f * t;
        return 0.5f * (1.0f - std::sqrt(1.0f - v * v));
    }
    const float v = 2.0f * t - 2.0f;
    return 0.5f * std::sqrt(1.0f - v * v) + 0.5f;
}

// Dips below 0 before rising: t = 0.5 gives about -0.088. The out form mirrors this and passes 1,
// with about 1.088 at the same t.
float Easing::Back::easeIn(float t) {
    return t * t * ((s + 1.0f) * t - s);
}
float Easing::Back::easeOut(float t) {
    const float u = t - 1.0f;
    return u * u * ((s + 1.0f) * u + s) + 1.0f;
}
float Easing::Back::easeInOut(float t) {
    if (t < 0.5f) {
        const float v = 2.0f * t;
        return 0.5f * (v * v * ((s2 + 1.0f) * v - s2));
    }
    const float v = 2.0f * t - 2.0f;
    return 0.5f * (v * v * ((s2 + 1.0f) * v + s2) + 2.0f);
}

float Easing::Bounce::easeIn(float t) {
    return 1.0f - easeOut(1.0f - t);
}
float Easing::Bounce::easeOut(float t) {
    // The first and third arcs are the ones that join the others without a gap: the first
    // starts at 0 for t = 0 (m = 0, c = 0), the third is centred between its ends (m =
    // 2.25 / 2.75, c = 0.9375).
    if (t < 0.36363637f) {
        return 7.5625f * t * t;
    }
    if (t < 0.72727275f) {
        const float u = t - 0.54545456f;
        return 7.5625f * u * u + 0.75f;
    }
    if (t < 0.90909094f) {
        const float u = t - 0.8181818f;
        return 7.5625f * u * u + 0.9375f;
    }
    // The last arc ends on 1: at t = 1, u is about 0.04545, and 7.5625 * u * u adds 0.015625 to
    // 0.984375.
    const float u = t - 0.95454544f;
    return 7.5625f * u * u + 0.984375f;
}
float Easing::Bounce::easeInOut(float t) {
    return t <= 0.5f ? 0.5f * (1.0f - easeOut(1.0f - 2.0f * t))
                     : 0.5f * easeOut(2.0f * t - 1.0f) + 0.5f;
}

float Easing::Elastic::calc(float t, bool easingIn) {
    // The formula leaves a small remainder at both ends, so they are returned exactly.
    if (t == 0.0f || t == 1.0f) {
        return t;
    }
    // asin has no value for an argument above 1, so amplitudes below 1 use a quarter period,
    // 0.075, which is also what an amplitude of 1 gives.
    const float shift = a < 1.0f ? p / 4.0f : p / kTwoPi * std::asin(1.0f / a);
    if (easingIn) {
        return -(a * std::pow(2.0f, 10.0f * (t - 1.0f)) *
                 std::sin((t - 1.0f - shift) * kTwoPi / p));
    }
    return a * std::pow(2.0f, -10.0f * t) * std::sin((t - shift) * kTwoPi / p) + 1.0f;
}
float Easing::Elastic::easeIn(float t) {
    return calc(t, true);
}
float Easing::Elastic::easeOut(float t) {
    return calc(t, false);
}
float Easing::Elastic::easeInOut(float t) {
    return t <= 0.5f ? 0.5f * easeIn(2.0f * t) : 0.5f * easeOut(2.0f * t - 1.0f) + 0.5f;
}
