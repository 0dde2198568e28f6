// The base of every tween: owns the tween time model (start delay, duration, speed, wrap mode and
// easing curve) and reduces each running frame to one call of Lerp with the eased progress. A
// concrete tween captures its start values in Prepare, writes its property in Lerp and sets the
// exact end value in OnActionIsDone. Game logic may derive its own tweens. Main thread only.
#pragma once

#include "platform/engine/AnimationCurve.h"
#include "src/uianimation/actions/IAction.h"

namespace UIAnimation::Actions {

class TweenActionBase : public IAction {
public:
    enum class AnimationWrapMode { Clamp = 0, Loop = 1, PingPong = 2 };
    enum class PlaybackDirection { Forward = 0, Backward = 1 };

    void FinalizeAction(bool isFastforward) override;
    bool IsDone() override;
    void OnStep(float deltaTime, bool shouldPause) override;
    void ResetStatus() override {}
    void Prepare() override;

    AnimationWrapMode WrapMode() const noexcept { return wrapMode; }
    void SetWrapMode(AnimationWrapMode value) noexcept { wrapMode = value; }
    const engine::AnimationCurve& Curve() const noexcept { return curve; }
    void SetCurve(engine::AnimationCurve value) { curve = std::move(value); }
    float DurationSeconds() const noexcept { return durationSeconds; }
    void SetDurationSeconds(float value) noexcept { durationSeconds = value; }
    float Speed() const noexcept { return speed; }
    void SetSpeed(float value) noexcept { speed = value; }

    // t / d, unwrapped and unclamped; 1 when the duration is 0.
    float NormalizedTime() const noexcept;
    // The progress after the wrap mode, the value the curve is evaluated at.
    float ProcessedNormalizedTime() const noexcept;
    PlaybackDirection Direction() const noexcept;

    // The elapsed tween time t and the delay timer, seconds (for tools and tests).
    float TimeElapsedInSec() const noexcept { return m_timeElapsedInSec; }
    float TimeElapsedDuringDelay() const noexcept { return m_timeElapsedDuringDelay; }

    void Serialize(engine::Archive& ar) {
        IAction::Serialize(ar);
        ar.Field("wrapMode", wrapMode);
        ar.Field("curve", curve);
        ar.Field("durationSeconds", durationSeconds);
        ar.Field("speed", speed);
    }

protected:
    TweenActionBase();

    // Writes the tween's property for the eased progress (normally 0 at the start, 1 at the end;
    // whatever the curve yields is passed on).
    virtual void Lerp(float normalizedTime) = 0;
    // isRunning false, then the done event; subclasses also set the exact end value.
    virtual void OnActionIsDone();
    // Creation hook: sets the action type; subclasses capture creation-time values.
    void Awake() override;

    // What happens when the elapsed time passes the duration; default Clamp.
    AnimationWrapMode wrapMode = AnimationWrapMode::Clamp;
    // Easing from progress (0..1) to the value given to Lerp; default the line (0,0)-(1,1).
    engine::AnimationCurve curve;
    // Length of one pass, seconds; default 0.
    float durationSeconds = 0.0f;
    // Factor on the frame time; default 1. Its sign only changes Direction.
    float speed = 1.0f;
    float m_timeElapsedDuringDelay = 0.0f;
    float m_timeElapsedInSec = 0.0f;

private:
    bool Finishes() const noexcept {
        return wrapMode != AnimationWrapMode::Loop && wrapMode != AnimationWrapMode::PingPong;
    }
};

} // namespace UIAnimation::Actions
