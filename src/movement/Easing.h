// Easing curves: nine families, each mapping a progress t (0 to 1 in normal use) to an eased
// value with an in, an out and an in-out form. The platform mover uses the exponential pair; the
// rest serve the game logic.
#pragma once

struct Easing {
    struct Linear {
        static float easeIn(float t);
        static float easeOut(float t);
        static float easeInOut(float t);
    };
    struct Quartic {
        static float easeIn(float t);
        static float easeOut(float t);
        static float easeInOut(float t);
    };
    struct Quintic {
        static float easeIn(float t);
        static float easeOut(float t);
        static float easeInOut(float t);
    };
    struct Sinusoidal {
        static float easeIn(float t);
        static float easeOut(float t);
        static float easeInOut(float t);
    };
    struct Exponential {
        static float easeIn(float t);
        static float easeOut(float t);
        static float easeInOut(float t);
    };
    struct Circular {
        static float easeIn(float t);
        static float easeOut(float t);
        static float easeInOut(float t);
    };
    struct Back {
        static constexpr float s = 1.70158f;    // overshoot of the in and out forms
        static constexpr float s2 = 2.5949094f; // s * 1.525, overshoot of the in-out form
        static float easeIn(float t);
        static float easeOut(float t);
        // The first half applies below 0.5 (not at it).
        static float easeInOut(float t);
    };
    struct Bounce {
        static float easeIn(float t);
        // Four parabolic arcs 7.5625 (t - m)^2 + c that meet at 1/2.75, 2/2.75 and 2.5/2.75.
        static float easeOut(float t);
        static float easeInOut(float t);
    };
    struct Elastic {
        static constexpr float p = 0.3f; // period
        static inline float a = 1.0f;    // amplitude; below 1 the swing starts at once
        static float easeIn(float t);
        static float easeOut(float t);
        static float easeInOut(float t);

    private:
        static float calc(float t, bool easingIn);
    };
};
