// The frame timing of the headless player: the frame time handed to each Player::Step (a fixed
// step, or the real time since the previous frame) and the pacing to a target rate.
#pragma once

#include <chrono>
#include <optional>

namespace player {

class FrameClock {
public:
    // Longest real frame time handed to a frame (seconds), as engines cap it, so that a stall
    // (a debugger, a suspended process) does not become one huge step.
    static constexpr float kMaxRealDeltaTime = 1.0f / 3.0f;

    // fixedDeltaTime: seconds per frame, or real time when empty. fps: the target rate, or
    // uncapped when empty.
    FrameClock(std::optional<float> fixedDeltaTime, std::optional<double> fps);

    // Starts a frame; returns its frame time in seconds (0 for the first real-time frame).
    float BeginFrame();
    // Sleeps until the next frame is due at the target rate (returns at once when uncapped or
    // late; a late frame does not make the next ones run faster to catch up).
    void WaitForNextFrame();

private:
    using Clock = std::chrono::steady_clock;
    std::optional<float> m_fixed;
    std::optional<Clock::duration> m_period;
    std::optional<Clock::time_point> m_frameStart;
};

} // namespace player
