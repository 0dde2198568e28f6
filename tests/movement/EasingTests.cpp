// The easing families at quarter steps against their defining formulas (evaluated here in
// double precision), Bounce's joints, and the platform's choice of curve per easing type.
#include "src/movement/Easing.h"
#include "src/movement/PlatformMover.h"

#include <cmath>
#include <functional>
#include <gtest/gtest.h>

namespace {

using Curve = float (*)(float);
using Formula = std::function<double(double)>;

// Doubles, so rounding in the reference values stays far below the 2e-6 the float curves are
// allowed.
constexpr double kHalfPi = 1.5707963267948966;
constexpr double kPi = 3.141592653589793;

// Several callers pass a negative base, such as t - 1. std::pow gives a real result there only for
// a whole exponent, so the fractional bases must keep exponents like 2, 4 or 5.
double P(double base, double exponent) {
    return std::pow(base, exponent);
}

// Four parabolas of equal curvature, 7.5625 being 2.75 squared, so the first reaches exactly 1 at
// t = 1 / 2.75. Each later constant is the low point of its arc: t = 0.5 falls in the second and
// gives 0.015625 + 0.75 = 0.765625.
double BounceOut(double t) {
    if (t < 1 / 2.75) {
        return 7.5625 * t * t;
    }
    if (t < 2 / 2.75) {
        return 7.5625 * P(t - 1.5 / 2.75, 2) + 0.75;
    }
    if (t < 2.5 / 2.75) {
        return 7.5625 * P(t - 2.25 / 2.75, 2) + 0.9375;
    }
    return 7.5625 * P(t - 2.625 / 2.75, 2) + 0.984375;
}

double ElasticCalc(double t, bool in) {
    // The ends are returned exactly because the damped sine misses them: without this, easing in
    // at 0 would give about -0.0005 and easing out at 1 about 1.0005, both outside the tolerance.
    if (t == 0 || t == 1) {
        return t;
    }
    // With a = 1 the arcsine is a quarter turn, so s = p / 4 = 0.075.
    const double p = 0.3, a = 1, s = p / (2 * kPi) * std::asin(1 / a);
    return in ? -(a * P(2, 10 * (t - 1)) * std::sin((t - 1 - s) * 2 * kPi / p))
              : a * P(2, -10 * t) * std::sin((t - s) * 2 * kPi / p) + 1;
}

// Pairs the float curves with their double references. The references are std::function because
// Back's lambdas capture their overshoot constants, which a plain function pointer cannot hold.
struct Family {
    const char* name;
    Curve in, out, inOut;
    Formula fin, fout, finOut;
};

TEST(Easing, EachFamilyAtQuarterStepsFollowsItsFormula) {
    // s2 is about 1.525 times s and serves only the in-out form of Back.
    const double s = 1.70158, s2 = 2.5949094;
    const Family families[] = {
        {"Linear", Easing::Linear::easeIn, Easing::Linear::easeOut, Easing::Linear::easeInOut,
         [](double t) { return t; }, [](double t) { return t; },
         [](double t) {
             return t;
         }},
        {"Quartic", Easing::Quartic::easeIn, Easing::Quartic::easeOut, Easing::Quartic::easeInOut,
         [](double t) { return P(t, 4); }, [](double t) { return 1 - P(t - 1, 4); },
         [](double t) {
             // An even power loses the sign of 2t - 2, so the second half subtracts: t = 0.75
             // gives 1 - 0.5 * 0.0625 = 0.96875. The fifth power below keeps the sign and is added
             // instead.
             return t <= 0.5 ? 0.5 * P(2 * t, 4) : 1 - 0.5 * P(2 * t - 2, 4);
         }},
        {"Quintic", Easing::Quintic::easeIn, Easing::Quintic::easeOut, Easing::Quintic::easeInOut,
         [](double t) { return P(t, 5); }, [](double t) { return P(t - 1, 5) + 1; },
         [](double t) {
             return t <= 0.5 ? 0.5 * P(2 * t, 5) : 0.5 * P(2 * t - 2, 5) + 1;
         }},
        {"Sinusoidal", Easing::Sinusoidal::easeIn, Easing::Sinusoidal::easeOut,
         Easing::Sinusoidal::easeInOut, [](double t) { return std::sin((t - 1) * kHalfPi) + 1; },
         [](double t) { return std::sin(t * kHalfPi); },
         [](double t) {
             return t <= 0.5 ? 0.5 * (std::sin((2 * t - 1) * kHalfPi) + 1)
                             : 0.5 * std::sin((2 * t - 1) * kHalfPi) + 0.5;
         }},
        {"Exponential", Easing::Exponential::easeIn, Easing::Exponential::easeOut,
         Easing::Exponential::easeInOut, [](double t) { return P(2, 10 * (t - 1)); },
         [](double t) { return 1 - P(2, -10 * t); },
         [](double t) {
             // Both halves give 0.5 at the middle, but the ends stay 2^-11 short of 0 and 1.
             return t <= 0.5 ? 0.5 * P(2, 10 * (2 * t - 1))
                             : 0.5 + 0.5 * (1 - P(2, -10 * (2 * t - 1)));
         }},
        {"Circular", Easing::Circular::easeIn, Easing::Circular::easeOut,
         Easing::Circular::easeInOut, [](double t) { return 1 - std::sqrt(1 - t * t); },
         [](double t) { return std::sqrt(1 - P(t - 1, 2)); },
         [](double t) {
             return t <= 0.5 ? 0.5 * (1 - std::sqrt(1 - P(2 * t, 2)))
                             : 0.5 * std::sqrt(1 - P(2 * t - 2, 2)) + 0.5;
         }},
        {"Back", Easing::Back::easeIn, Easing::Back::easeOut, Easing::Back::easeInOut,
         [s](double t) { return t * t * ((s + 1) * t - s); },
         [s](double t) { return P(t - 1, 2) * ((s + 1) * (t - 1) + s) + 1; },
         [s2](double t) {
             // The strict comparison sends 0.5 to the second half, where v = -1 still gives 0.5.
             if (t < 0.5) {
                 const double v = 2 * t;
                 return 0.5 * v * v * ((s2 + 1) * v - s2);
             }
             const double v = 2 * t - 2;
             return 0.5 * (v * v * ((s2 + 1) * v + s2) + 2);
         }},
        {"Bounce", Easing::Bounce::easeIn, Easing::Bounce::easeOut, Easing::Bounce::easeInOut,
         [](double t) { return 1 - BounceOut(1 - t); }, BounceOut,
         [](double t) {
             return t <= 0.5 ? 0.5 * (1 - BounceOut(1 - 2 * t)) : 0.5 * BounceOut(2 * t - 1) + 0.5;
         }},
        {"Elastic", Easing::Elastic::easeIn, Easing::Elastic::easeOut, Easing::Elastic::easeInOut,
         [](double t) { return ElasticCalc(t, true); },
         [](double t) { return ElasticCalc(t, false); },
         [](double t) {
             return t <= 0.5 ? 0.5 * ElasticCalc(2 * t, true)
                             : 0.5 * ElasticCalc(2 * t - 1, false) + 0.5;
         }},
    };
    for (const Family& f : families) {
        // Quarters are exact in binary, so the cast to float loses nothing, and 0.5 lands right on
        // the switch between the in-out halves.
        for (double t : {0.0, 0.25, 0.5, 0.75, 1.0}) {
            const float ft = static_cast<float>(t);
            EXPECT_NEAR(f.in(ft), f.fin(t), 2e-6) << f.name << ".easeIn(" << t << ")";
            EXPECT_NEAR(f.out(ft), f.fout(t), 2e-6) << f.name << ".easeOut(" << t << ")";
            EXPECT_NEAR(f.inOut(ft), f.finOut(t), 2e-6) << f.name << ".easeInOut(" << t << ")";
        }
    }
    // ElasticCalc has its own amplitude of 1, so its values hold only while the curve's constant
    // agrees.
    EXPECT_FLOAT_EQ(Easing::Elastic::a, 1.0f);
}

TEST(Easing, BounceStartsAtZeroEndsAtOneAndJoinsItsArcs) {
    EXPECT_FLOAT_EQ(Easing::Bounce::easeOut(0.0f), 0.0f);
    EXPECT_NEAR(Easing::Bounce::easeOut(1.0f), 1.0f, 1e-6f);
    for (float joint : {1.0f / 2.75f, 2.0f / 2.75f, 2.5f / 2.75f}) {
        // One float step either side of the joint moves the value by less than 1e-6 even on the
        // steepest arc (slope 5.5), so a larger gap means the arcs do not meet.
        const float below = Easing::Bounce::easeOut(std::nextafter(joint, 0.0f));
        const float above = Easing::Bounce::easeOut(std::nextafter(joint, 1.0f));
        EXPECT_NEAR(below, above, 1e-5f) << "joint at " << joint;
        EXPECT_NEAR(above, 1.0f, 1e-5f); // every arc meets the next at full height
    }
}

// The end values tell the curves apart: at t = 1 a plain exponential ease-out would give 1 -
// 2^-10, while the expected 0.99951171875 is 1 - 2^-11, from the in-out form.
TEST(Easing, ThePlatformTakesTheExponentialPairAndLinearOtherwise) {
    struct Case {
        MoverDetailsEasingType type;
        float t;
        float expected;
    } cases[] = {
        {MoverDetailsEasingType::Linear, 0.3f, 0.3f},
        {MoverDetailsEasingType::EaseIn, 0.0f, 0.0009765625f}, // 2^-10, not 0
        {MoverDetailsEasingType::EaseIn, 1.0f, 1.0f},
        {MoverDetailsEasingType::EaseOut, 1.0f, 0.99951171875f}, // the in-out curve
        {MoverDetailsEasingType::EaseInOut, 1.0f, 0.99951171875f},
        {MoverDetailsEasingType::EaseInOut, 0.25f, 0.5f * std::pow(2.0f, -5.0f)},
        {static_cast<MoverDetailsEasingType>(9), 0.7f, 0.7f},
    };
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(PlatformMover::GetEasingFloat(c.type, c.t), c.expected)
            << static_cast<int>(c.type) << " at " << c.t;
    }
}

} // namespace
