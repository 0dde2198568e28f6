// Interpolation, Bezier curves, easing, the fractional part and two regular-expression helpers for
// the tweens and for game logic. Parameters are never clamped: t and value outside 0..1
// extrapolate. Note the Bezier argument order: the end point comes before the control points.
#pragma once

#include "platform/engine/math/Vector2.h"
#include "platform/engine/math/Vector3.h"
#include "src/uianimation/utility/Regex.h"

namespace engine {
class RectTransform;
}

#include <string>
#include <string_view>

namespace KelvaraUISystem {

class Mathematics {
public:
    Mathematics() = delete;

    /// from + (to - from) * t.
    static float LerpFloat(float from, float to, float t);
    static engine::Vector3 LerpVec3(const engine::Vector3& from, const engine::Vector3& to,
                                    float t);

    /// (1-t)^2 start + 2(1-t)t control + t^2 end.
    static engine::Vector2 QuadraticBezier2(const engine::Vector2& start,
                                            const engine::Vector2& end,
                                            const engine::Vector2& control, float t);
    static engine::Vector3 QuadraticBezier3(const engine::Vector3& start,
                                            const engine::Vector3& end,
                                            const engine::Vector3& control, float t);
    /// (1-t)^3 start + 3(1-t)^2 t control1 + 3(1-t) t^2 control2 + t^3 end.
    static engine::Vector2 CubicBezier2(const engine::Vector2& start, const engine::Vector2& end,
                                        const engine::Vector2& control1,
                                        const engine::Vector2& control2, float t);
    static engine::Vector3 CubicBezier3(const engine::Vector3& start, const engine::Vector3& end,
                                        const engine::Vector3& control1,
                                        const engine::Vector3& control2, float t);

    // Easing from start (value 0) to end (value 1).
    static float EaseInQuad(float start, float end, float value);
    static float EaseOutQuad(float start, float end, float value);
    static float EaseInCubic(float start, float end, float value);
    static float EaseOutCubic(float start, float end, float value);
    static float EaseInQuart(float start, float end, float value);
    static float EaseOutQuart(float start, float end, float value);

    /// Moves the pivot of rectTrans to targetPivot without moving its rectangle: the anchored
    /// position shifts by the pivot change times the rectangle's size, so later scaling and
    /// rotation happen about the new pivot.
    static void ChangePivot(engine::RectTransform& rectTrans, const engine::Vector2& targetPivot);

    /// value - floor(value), the floor taken through a 32-bit signed integer. Where the floor does
    /// not fit one (|value| >= 2^31, where every float is whole) the result is value - floor(value)
    /// in float: 0, or NaN for NaN and the infinities.
    static float Frac(float value);

    /// A new regular expression for pattern; engine::ArgumentException when it is not valid.
    static Regex GenerateRegex(std::string_view pattern);
    /// originalString with every markup tag removed: "<", then any run of double-quoted texts,
    /// single-quoted texts and characters other than the quotes and ">", then ">" (so a ">"
    /// inside quotes does not end the tag).
    static std::string ExtractTags(std::string_view originalString);
};

} // namespace KelvaraUISystem
