/*
 * Computes interpolation, Bezier points and easing as plain polynomials, moves a layout pivot, and
 * builds or applies regular expressions. No state is kept between calls: each result comes from
 * the arguments alone, and only ChangePivot writes to an object it is given. LerpVec3 runs
 * LerpFloat on each component, while ExtractTags builds its own Regex and strips in one Replace
 * call.
 */
#include "src/uianimation/utility/Mathematics.h"

#include "platform/engine/RectTransform.h"

#include <cmath>
#include <cstdint>

namespace KelvaraUISystem {

using engine::Vector2;
using engine::Vector3;

float Mathematics::LerpFloat(float from, float to, float t) {
    return from + (to - from) * t;
}

Vector3 Mathematics::LerpVec3(const Vector3& from, const Vector3& to, float t) {
    return {LerpFloat(from.x, to.x, t), LerpFloat(from.y, to.y, t), LerpFloat(from.z, to.z, t)};
}

Vector2 Mathematics::QuadraticBezier2(const Vector2& start, const Vector2& end,
                                      const Vector2& control, float t) {
    const float u = 1.0f - t;
    // The three weights sum to 1 for any t; at 0.5 they are 0.25, 0.5 and 0.25, so the control
    // point pulls the curve without lying on it in general.
    return start * (u * u) + control * (2.0f * u * t) + end * (t * t);
}

Vector3 Mathematics::QuadraticBezier3(const Vector3& start, const Vector3& end,
                                      const Vector3& control, float t) {
    const float u = 1.0f - t;
    return start * (u * u) + control * (2.0f * u * t) + end * (t * t);
}

Vector2 Mathematics::CubicBezier2(const Vector2& start, const Vector2& end, const Vector2& control1,
                                  const Vector2& control2, float t) {
    const float u = 1.0f - t;
    // At t = 0.5 the weights are 0.125, 0.375, 0.375 and 0.125.
    return start * (u * u * u) + control1 * (3.0f * u * u * t) + control2 * (3.0f * u * t * t) +
           end * (t * t * t);
}

Vector3 Mathematics::CubicBezier3(const Vector3& start, const Vector3& end, const Vector3& control1,
                                  const Vector3& control2, float t) {
    const float u = 1.0f - t;
    return start * (u * u * u) + control1 * (3.0f * u * u * t) + control2 * (3.0f * u * t * t) +
           end * (t * t * t);
}

float Mathematics::EaseInQuad(float start, float end, float value) {
    return start + (end - start) * value * value;
}

float Mathematics::EaseOutQuad(float start, float end, float value) {
    // value * (value - 2) falls from 0 to -1, hence the subtraction: from 0 to 10 at 0.5 it is
    // -0.75, giving 7.5.
    return start - (end - start) * value * (value - 2.0f);
}

float Mathematics::EaseInCubic(float start, float end, float value) {
    return start + (end - start) * value * value * value;
}

float Mathematics::EaseOutCubic(float start, float end, float value) {
    // v runs from -1 to 0, so its cube plus 1 rises from 0 to 1; at value 0.5 that is 0.875.
    const float v = value - 1.0f;
    return start + (end - start) * (v * v * v + 1.0f);
}

float Mathematics::EaseInQuart(float start, float end, float value) {
    return start + (end - start) * value * value * value * value;
}

float Mathematics::EaseOutQuart(float start, float end, float value) {
    const float v = value - 1.0f;
    // The even power loses v's sign, so the term runs from 0 to -1 and is subtracted, unlike in
    // the cubic.
    return start - (end - start) * (v * v * v * v - 1.0f);
}

void Mathematics::ChangePivot(engine::RectTransform& rectTrans,
                              const engine::Vector2& targetPivot) {
    // Read before SetPivot replaces it; afterwards the difference would be zero.
    const engine::Vector2 oldPivot = rectTrans.GetPivot();
    rectTrans.SetPivot(targetPivot);
    const engine::Vector2 position = rectTrans.GetAnchoredPosition();
    const float width = rectTrans.Width();
    const float height = rectTrans.Height();
    // Going from pivot (0, 0) to (0.5, 0.5) on a 200 by 100 rectangle adds (100, 50).
    rectTrans.SetAnchoredPosition({position.x + (targetPivot.x - oldPivot.x) * width,
                                   position.y + (targetPivot.y - oldPivot.y) * height});
}

float Mathematics::Frac(float value) {
    // Rounds down, not towards zero, so -1.25 gives 0.75.
    const float floored = std::floor(value);
    // Converting a float outside the int range is undefined; such floats are whole already, so the
    // float floor is the exact answer there. NaN fails both tests and stays NaN.
    if (floored >= -2147483648.0f && floored < 2147483648.0f)
        return value - static_cast<float>(static_cast<std::int32_t>(floored));
    return value - floored;
}

Regex Mathematics::GenerateRegex(std::string_view pattern) {
    // Compiles on each call, so keep the result for repeated matching.
    return Regex(pattern);
}

std::string Mathematics::ExtractTags(std::string_view originalString) {
    // Built on every call, as callers have always had it; stripping runs on UI text changes, not
    // per frame.
    const Regex tag(R"(<("[^"]*"|'[^']*'|[^'">])*>)");
    // Text between tags stays, as does a "<" with no closing ">", but "1 < 2 > 0" loses "< 2 >".
    return tag.Replace(originalString, "");
}

} // namespace KelvaraUISystem
