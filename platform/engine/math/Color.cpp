/*
 * Component access by index goes through one member-pointer table, whose order fixes 0..3 as r, g,
 * b, a for both operators; Lerp clamps t and leaves the blend to LerpUnclamped.
 */
#include "platform/engine/math/Color.h"

#include "platform/engine/math/VectorOps.h"

namespace engine {
namespace {

constexpr float Color::*const kComponents[] = {&Color::r, &Color::g, &Color::b, &Color::a};

} // namespace

float Color::operator[](int index) const {
    return vector_ops::ComponentAt(*this, kComponents, index, "Invalid Color index!");
}

float& Color::operator[](int index) {
    return vector_ops::ComponentAt(*this, kComponents, index, "Invalid Color index!");
}

Color Color::Lerp(const Color& a, const Color& b, float t) {
    return LerpUnclamped(a, b, Mathf::Clamp01(t));
}

} // namespace engine
