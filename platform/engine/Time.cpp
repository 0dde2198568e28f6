/*
 * Holds one file-local clock that BeginFrame advances and the getters read without locking, so
 * reads and writes belong on one thread.
 */
#include "platform/engine/Time.h"

#include "platform/base/Errors.h"

#include <cmath>

namespace engine {

namespace {
struct Clock {
    float delta = 0.0f;
    float unscaledDelta = 0.0f;
    float scale = 1.0f;
    int frameCount = 0;
    // Kept in double so that long sessions and timed waits do not drift.
    double elapsed = 0.0;
    double unscaledElapsed = 0.0;
};
Clock s_clock;
} // namespace

float Time::DeltaTime() noexcept {
    return s_clock.delta;
}
float Time::UnscaledDeltaTime() noexcept {
    return s_clock.unscaledDelta;
}
float Time::TimeScale() noexcept {
    return s_clock.scale;
}

void Time::SetTimeScale(float scale) {
    // The isfinite test also stops NaN, which compares false with `< 0.0f` and would otherwise get
    // through.
    if (!std::isfinite(scale) || scale < 0.0f) {
        throw ArgumentOutOfRangeException("scale",
                                          "Time scale must be a finite value of 0 or more.");
    }
    s_clock.scale = scale;
}

int Time::FrameCount() noexcept {
    return s_clock.frameCount;
}
float Time::ElapsedTime() noexcept {
    return static_cast<float>(s_clock.elapsed);
}
double Time::ElapsedTimeAsDouble() noexcept {
    return s_clock.elapsed;
}
float Time::UnscaledElapsedTime() noexcept {
    return static_cast<float>(s_clock.unscaledElapsed);
}
double Time::UnscaledElapsedTimeAsDouble() noexcept {
    return s_clock.unscaledElapsed;
}

void Time::BeginFrame(float unscaledDelta) noexcept {
    s_clock.unscaledDelta = unscaledDelta;
    // Uses the scale as it stands now, so a scale set during a frame first shows in the next
    // delta. At scale 0.5, a frame of 0.02 s adds 0.01 to elapsed and 0.02 to unscaledElapsed.
    s_clock.delta = unscaledDelta * s_clock.scale;
    s_clock.elapsed += s_clock.delta;
    s_clock.unscaledElapsed += unscaledDelta;
    ++s_clock.frameCount;
}

void Time::Reset() noexcept {
    s_clock = Clock{};
}

} // namespace engine
