#include "platform/engine/math/Color.h"

#include "platform/engine/Errors.h"
#include "platform/engine/math/Mathf.h"

namespace engine {

float Color::operator[](int index) const {
    switch (index) {
    case 0:
        return r;
    case 1:
        return g;
    case 2:
        return b;
    case 3:
        return a;
    default:
        throw IndexOutOfRangeException("Invalid Color index!");
    }
}

float& Color::operator[](int index) {
    switch (index) {
    case 0:
        return r;
    case 1:
        return g;
    case 2:
        return b;
    case 3:
        return a;
    default:
        throw IndexOutOfRangeException("Invalid Color index!");
    }
}

Color Color::Lerp(const Color& a, const Color& b, float t) {
    return LerpUnclamped(a, b, Mathf::Clamp01(t));
}

} // namespace engine
