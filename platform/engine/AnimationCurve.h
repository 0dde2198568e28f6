// A keyframed curve: keys of time, value and the in- and out-tangents (slopes) at each key,
// evaluated between neighbouring keys by cubic Hermite interpolation, as engines do; before the
// first key and after the last the curve holds their values. Tweens use one as their easing
// curve, and components persist them (Serialize lists the keys).
#pragma once

#include "platform/engine/serial/Archive.h"

#include <initializer_list>
#include <vector>

namespace engine {

struct Keyframe {
    float time = 0.0f;
    float value = 0.0f;
    // Slope arriving at the key; an infinite slope on either side of a segment makes it a step
    // that holds the left key's value.
    float inTangent = 0.0f;
    // Slope leaving the key.
    float outTangent = 0.0f;

    constexpr Keyframe() = default;
    constexpr Keyframe(float t, float v, float in = 0.0f, float out = 0.0f)
        : time(t), value(v), inTangent(in), outTangent(out) {}

    void Serialize(Archive& ar) {
        ar.Field("time", time);
        ar.Field("value", value);
        ar.Field("inTangent", inTangent);
        ar.Field("outTangent", outTangent);
    }
    friend bool operator==(const Keyframe&, const Keyframe&) = default;
};

class AnimationCurve {
public:
    AnimationCurve() = default;
    // The keys, sorted by time here (keys at an equal time keep the first).
    AnimationCurve(std::initializer_list<Keyframe> keys);

    // The straight line from (timeStart, valueStart) to (timeEnd, valueEnd).
    static AnimationCurve Linear(float timeStart, float valueStart, float timeEnd, float valueEnd);
    // An S-shaped ease in and out between the two points (flat tangents at both).
    static AnimationCurve EaseInOut(float timeStart, float valueStart, float timeEnd,
                                    float valueEnd);

    // The curve's value at `time`: 0 without keys, the key's value with one, NaN at NaN. Safe
    // for any time and any keys (a key whose time is NaN gives NaN near it). Allocates nothing.
    float Evaluate(float time) const noexcept;

    // Inserts a key in time order and returns its index; -1 (and nothing added) when a key at
    // that time exists.
    int AddKey(const Keyframe& key);
    int AddKey(float time, float value) { return AddKey(Keyframe(time, value)); }
    void RemoveKey(int index);
    const std::vector<Keyframe>& Keys() const noexcept { return m_keys; }
    int Length() const noexcept { return static_cast<int>(m_keys.size()); }

    // Persisted as the list "keys"; keys read from data are put in time order again. Reading
    // refuses a key whose time or value is not finite (FormatException naming the data's source
    // and the key's path).
    void Serialize(Archive& ar);

    friend bool operator==(const AnimationCurve&, const AnimationCurve&) = default;

private:
    // Called after every change of the keys.
    void KeysChanged() noexcept;

    std::vector<Keyframe> m_keys;
    // Copies of the first and last keys, kept next to the curve's owner: evaluating the common
    // curves of two keys (every easing curve of a tween) reads no other memory.
    Keyframe m_first;
    Keyframe m_last;
};

} // namespace engine
