// Frame time as the engine reports it: the scaled and unscaled duration of the current frame
// (32-bit float seconds), the time scale, the frame count and the elapsed times. The Player
// advances it once per frame; everything else reads it.
#pragma once

namespace engine {

class Time {
public:
    // Seconds of the current frame, multiplied by the time scale.
    static float DeltaTime() noexcept;
    // Seconds of the current frame, ignoring the time scale.
    static float UnscaledDeltaTime() noexcept;
    // Factor from real to game time; 1 by default, 0 pauses scaled time.
    static float TimeScale() noexcept;
    // Throws ArgumentOutOfRangeException for a negative or non-finite scale.
    static void SetTimeScale(float scale);
    // Frames started so far: 0 before the first frame, 1 during the first.
    static int FrameCount() noexcept;
    // Scaled seconds since the player started, at the start of the current frame.
    static float ElapsedTime() noexcept;
    static double ElapsedTimeAsDouble() noexcept;
    // Unscaled seconds since the player started, at the start of the current frame.
    static float UnscaledElapsedTime() noexcept;
    static double UnscaledElapsedTimeAsDouble() noexcept;

    // Player only: starts a new frame of `unscaledDelta` seconds.
    static void BeginFrame(float unscaledDelta) noexcept;
    // Player only: back to the state before the first frame (scale 1).
    static void Reset() noexcept;
};

} // namespace engine
