/*
 * Takes one time stamp per frame, from which both the frame time and the wake-up time are counted,
 * so BeginFrame must come before WaitForNextFrame in each frame.
 */
#include "apps/player/FrameClock.h"

#include <algorithm>
#include <thread>

namespace player {

FrameClock::FrameClock(std::optional<float> fixedDeltaTime, std::optional<double> fps)
    : m_fixed(fixedDeltaTime) {
    if (fps) {
        m_period =
            std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / *fps));
    }
}

float FrameClock::BeginFrame() {
    const Clock::time_point now = Clock::now();
    const std::optional<Clock::time_point> previous = m_frameStart;
    m_frameStart = now;
    if (m_fixed) {
        return *m_fixed;
    }
    if (!previous) {
        return 0.0f;
    }
    const float seconds = std::chrono::duration<float>(now - *previous).count();
    return std::clamp(seconds, 0.0f, kMaxRealDeltaTime);
}

void FrameClock::WaitForNextFrame() {
    if (m_period && m_frameStart) {
        // At 50 fps a frame begun at 100 ms sleeps until 120 ms, whatever its work took within
        // that.
        std::this_thread::sleep_until(*m_frameStart + *m_period);
    }
}

} // namespace player
