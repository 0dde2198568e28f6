#include "platform/engine/AnimationCurve.h"

#include "platform/base/Errors.h"
#include "platform/engine/serial/SerialContext.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>

namespace engine {

namespace {

// Time order, with keys whose time is NaN after every other (a plain `<` is no ordering once a
// NaN is among the keys, and sorting by it is undefined).
bool Earlier(const Keyframe& a, const Keyframe& b) noexcept {
    return std::isnan(b.time) ? !std::isnan(a.time) : a.time < b.time;
}

void SortKeys(std::vector<Keyframe>& keys) {
    std::stable_sort(keys.begin(), keys.end(), Earlier);
    keys.erase(std::unique(keys.begin(), keys.end(),
                           [](const Keyframe& a, const Keyframe& b) { return a.time == b.time; }),
               keys.end());
}

// Keys read from data must have finite times and values: a NaN time defeats every comparison
// that the evaluation relies on, and an infinite one stretches a segment over no time at all.
// (The tangents may be infinite: that is how a step is written.)
void RequireFiniteKeys(const std::vector<Keyframe>& keys, const Archive& ar) {
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const Keyframe& key = keys[i];
        const char* field = !std::isfinite(key.time)    ? "time"
                            : !std::isfinite(key.value) ? "value"
                                                        : nullptr;
        if (field != nullptr) {
            const float bad = std::isfinite(key.time) ? key.value : key.time;
            // As the archive's warnings are: "<source>: <path>: <message>".
            const std::string& source = ar.Context().Source();
            const std::string at = ar.Path();
            throw FormatException((source.empty() ? "" : source + ": ") + at +
                                  (at.empty() ? "" : ".") + "keys[" + std::to_string(i) + "]." +
                                  field + ": a key's time and value must be finite numbers, not " +
                                  (std::isnan(bad) ? "NaN"
                                   : bad > 0       ? "Infinity"
                                                   : "-Infinity"));
        }
    }
}

// Between two neighbouring keys, `time` strictly inside their span.
float Segment(const Keyframe& k0, const Keyframe& k1, float time) noexcept {
    if (std::isinf(k0.outTangent) || std::isinf(k1.inTangent)) {
        return k0.value;
    }
    const float dt = k1.time - k0.time;
    const float s = (time - k0.time) / dt;
    const float s2 = s * s;
    const float s3 = s2 * s;
    const float h00 = 2.0f * s3 - 3.0f * s2 + 1.0f;
    const float h10 = s3 - 2.0f * s2 + s;
    const float h01 = -2.0f * s3 + 3.0f * s2;
    const float h11 = s3 - s2;
    return h00 * k0.value + h10 * k0.outTangent * dt + h01 * k1.value + h11 * k1.inTangent * dt;
}

} // namespace

AnimationCurve::AnimationCurve(std::initializer_list<Keyframe> keys) : m_keys(keys) {
    SortKeys(m_keys);
    KeysChanged();
}

void AnimationCurve::KeysChanged() noexcept {
    m_first = m_keys.empty() ? Keyframe() : m_keys.front();
    m_last = m_keys.empty() ? Keyframe() : m_keys.back();
}

AnimationCurve AnimationCurve::Linear(float timeStart, float valueStart, float timeEnd,
                                      float valueEnd) {
    if (timeStart == timeEnd) {
        return AnimationCurve{Keyframe(timeStart, valueStart)};
    }
    const float slope = (valueEnd - valueStart) / (timeEnd - timeStart);
    return AnimationCurve{Keyframe(timeStart, valueStart, 0.0f, slope),
                          Keyframe(timeEnd, valueEnd, slope, 0.0f)};
}

AnimationCurve AnimationCurve::EaseInOut(float timeStart, float valueStart, float timeEnd,
                                         float valueEnd) {
    if (timeStart == timeEnd) {
        return AnimationCurve{Keyframe(timeStart, valueStart)};
    }
    return AnimationCurve{Keyframe(timeStart, valueStart), Keyframe(timeEnd, valueEnd)};
}

float AnimationCurve::Evaluate(float time) const noexcept {
    if (m_keys.empty()) {
        return 0.0f;
    }
    if (time <= m_first.time) {
        return m_first.value;
    }
    if (time >= m_last.time) {
        return m_last.value;
    }
    if (std::isnan(time)) {
        return time; // inside no span of keys
    }
    if (m_keys.size() == 2) {
        return Segment(m_first, m_last, time);
    }
    // The first key after `time`. With finite keys in order there is one before it, as time is
    // inside the keys' span; keys made in code may hold a NaN time, so the segment is kept inside
    // the list whatever the search gives.
    const auto found = std::upper_bound(m_keys.begin(), m_keys.end(), time,
                                        [](float t, const Keyframe& key) { return t < key.time; });
    const auto last = static_cast<std::ptrdiff_t>(m_keys.size()) - 1;
    const std::ptrdiff_t right = std::clamp<std::ptrdiff_t>(found - m_keys.begin(), 1, last);
    return Segment(m_keys[static_cast<std::size_t>(right - 1)],
                   m_keys[static_cast<std::size_t>(right)], time);
}

int AnimationCurve::AddKey(const Keyframe& key) {
    const auto at = std::lower_bound(m_keys.begin(), m_keys.end(), key, Earlier);
    if (at != m_keys.end() && at->time == key.time) {
        return -1;
    }
    const auto index = static_cast<int>(m_keys.insert(at, key) - m_keys.begin());
    KeysChanged();
    return index;
}

void AnimationCurve::RemoveKey(int index) {
    if (index < 0 || index >= Length()) {
        throw ArgumentOutOfRangeException("index");
    }
    m_keys.erase(m_keys.begin() + index);
    KeysChanged();
}

void AnimationCurve::Serialize(Archive& ar) {
    ar.Field("keys", m_keys);
    if (ar.IsReading()) {
        RequireFiniteKeys(m_keys, ar);
        SortKeys(m_keys);
        KeysChanged();
    }
}

} // namespace engine
