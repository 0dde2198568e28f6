/*
 * Advances a clock scaled by the speed, maps it through the wrap mode and the curve, and hands the
 * result to Lerp. OnStep counts the delay first, then applies the value for the current time and
 * only afterwards moves the clock and tests for the end. NormalizedTime gives the raw progress,
 * while ProcessedNormalizedTime folds it as the wrap mode asks. Prepare zeroes both clocks for a
 * new run.
 */
#include "src/uianimation/actions/TweenActionBase.h"

#include <cmath>
#include <cstdint>
#include <limits>

namespace UIAnimation::Actions {

namespace {
// floor(n) as a 32-bit integer, saturating (and 0 for NaN), so that any n gives a parity.
std::int32_t FloorToInt32(float n) noexcept {
    if (std::isnan(n)) {
        return 0;
    }
    const double f = std::floor(static_cast<double>(n));
    // Both range tests must precede the cast, because converting an out-of-range double to an
    // integer is undefined.
    if (f >= static_cast<double>(std::numeric_limits<std::int32_t>::max())) {
        return std::numeric_limits<std::int32_t>::max();
    }
    if (f <= static_cast<double>(std::numeric_limits<std::int32_t>::min())) {
        return std::numeric_limits<std::int32_t>::min();
    }
    return static_cast<std::int32_t>(f);
}
// fmod(n, 1) and whether floor(n) is odd: what the wrap modes need of the unwrapped progress.
// Where the whole part fits an int (every time a tween plays), from one truncation; the results
// are the same, as n - trunc(n) is exact.
struct UnitSplit {
    float fraction;
    bool oddFloor;
};
UnitSplit SplitUnits(float n) noexcept {
    constexpr float kExactInts = 8388608.0f; // 2^23
    // Inside this range the cast cannot overflow; NaN fails the test and takes the slower path.
    // The cast truncates towards zero, so negative fractions need one less for the floor: -0.25
    // gives whole 0, floor -1 (odd) and fraction -0.25.
    if (n > -kExactInts && n < kExactInts) {
        const auto whole = static_cast<std::int32_t>(n);
        const float wholeValue = static_cast<float>(whole);
        const std::int32_t floor = n < wholeValue ? whole - 1 : whole;
        return {n - wholeValue, (floor & 1) != 0};
    }
    return {std::fmod(n, 1.0f), FloorToInt32(n) % 2 != 0};
}

} // namespace

TweenActionBase::TweenActionBase()
    : curve{engine::Keyframe(0.0f, 0.0f, 0.0f, 1.0f), engine::Keyframe(1.0f, 1.0f, 1.0f, 0.0f)} {}

void TweenActionBase::Awake() {
    myType = ActionType::Tween;
}

void TweenActionBase::Prepare() {
    m_timeElapsedDuringDelay = 0.0f;
    m_timeElapsedInSec = 0.0f;
}

float TweenActionBase::NormalizedTime() const noexcept {
    // Avoids dividing by zero: a tween without duration counts as being at its end.
    if (durationSeconds == 0.0f) {
        return 1.0f;
    }
    return m_timeElapsedInSec / durationSeconds;
}

TweenActionBase::PlaybackDirection TweenActionBase::Direction() const noexcept {
    if (wrapMode == AnimationWrapMode::PingPong) {
        const float n = durationSeconds == 0.0f ? 1.0f : m_timeElapsedInSec / durationSeconds;
        return SplitUnits(n).oddFloor ? PlaybackDirection::Backward : PlaybackDirection::Forward;
    }
    return speed < 0.0f ? PlaybackDirection::Backward : PlaybackDirection::Forward;
}

float TweenActionBase::ProcessedNormalizedTime() const noexcept {
    if (durationSeconds == 0.0f) {
        return 1.0f;
    }
    const float n = m_timeElapsedInSec / durationSeconds;
    // Exactly 1 is returned as it is; the Loop branch would turn it into 0 and miss the end value.
    if (n >= 0.0f && n <= 1.0f) {
        return n;
    }
    switch (wrapMode) {
    // Odd passes run backwards: 1.25 has an odd floor and fraction 0.25, which gives 0.75.
    case AnimationWrapMode::PingPong: {
        const UnitSplit split = SplitUnits(n);
        return split.oddFloor ? 1.0f - split.fraction : split.fraction;
    }
    case AnimationWrapMode::Loop: {
        float f = SplitUnits(n).fraction;
        if (f < 0.0f) {
            f += 1.0f;
        }
        return f;
    }
    case AnimationWrapMode::Clamp:
        return n < 0.0f ? 0.0f : std::fmin(n, 1.0f);
    }
    return n;
}

bool TweenActionBase::IsDone() {
    if (!Finishes()) {
        return false;
    }
    // The test is strict, so a clock exactly at the duration still gets a step that applies
    // progress 1.
    return m_timeElapsedInSec > durationSeconds || m_timeElapsedInSec < 0.0f;
}

void TweenActionBase::FinalizeAction(bool /*isFastforward*/) {
    if (Finishes()) {
        OnActionIsDone();
    }
}

void TweenActionBase::OnActionIsDone() {
    // Cleared before the event, so listeners already see the tween as not running.
    isRunning = false;
    CallOnActionDoneEvent();
}

void TweenActionBase::OnStep(float deltaTime, bool shouldPause) {
    isRunning = false;
    if (shouldPause) {
        return;
    }
    if (m_timeElapsedDuringDelay < delaySeconds) {
        m_timeElapsedDuringDelay += deltaTime;
        return;
    }
    isRunning = true;
    Lerp(curve.Evaluate(ProcessedNormalizedTime()));
    if (speed > 0.0f) {
        m_timeElapsedInSec += speed * deltaTime;
    } else if (speed < 0.0f) {
        m_timeElapsedInSec -= speed * deltaTime;
    } else {
        // At speed 0 the clock stands still, so the same value is applied on each step.
        return;
    }
    if (IsDone()) {
        OnActionIsDone();
    }
}

} // namespace UIAnimation::Actions
