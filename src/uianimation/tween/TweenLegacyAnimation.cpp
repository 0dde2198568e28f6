/*
 * Drives an animation clip by setting its normalised time from the tween's progress, while the
 * clip state itself stands still at speed 0. Prepare makes sure the player knows the clip. The
 * first Lerp, or the finish if no Lerp came, starts the clip through GetReady, and isPrepared
 * remembers this until the run ends.
 */
#include "src/uianimation/tween/TweenLegacyAnimation.h"

#include "src/uianimation/actions/ClipPlayerLookup.h"

#include <algorithm>

namespace UIAnimation::Tween {

using Actions::FindClipPlayer;
using Actions::RequireClip;

void TweenLegacyAnimation::Awake() {
    TweenActionBase::Awake();
    // The direction is fixed here, so a later change of the speed's sign does not swap the ends. A
    // speed of 0 counts as forward.
    if (speed < 0.0f) {
        fromNormalizedTime = 1.0f;
        toNormalizedTime = 0.0f;
    } else {
        fromNormalizedTime = 0.0f;
        toNormalizedTime = 1.0f;
    }
}

engine::Animation* TweenLegacyAnimation::AnimationComponent() {
    if (!animationComponent && HasGameObject()) {
        animationComponent = GetGameObject().GetComponent<engine::Animation>();
    }
    return animationComponent.Get();
}

engine::Animation& TweenLegacyAnimation::Player() {
    return FindClipPlayer(*this, animationComponent);
}

engine::AnimationState& TweenLegacyAnimation::State() {
    return animationState.Get(*this, animationComponent, RequireClip(clip));
}

void TweenLegacyAnimation::GetReady() {
    Player().Play(RequireClip(clip).GetName());
    // Play makes the clip active, and speed 0 then stops it advancing by itself, leaving
    // SetNormalizedTime as what moves it.
    State().speed = 0.0f;
    isPrepared = true;
}

void TweenLegacyAnimation::Prepare() {
    TweenActionBase::Prepare();
    engine::AnimationClip& c = RequireClip(clip);
    // Play finds clips by name, so the clip must be registered first. A clip already held under
    // that name is kept.
    if (Player().GetClip(c.GetName()) == nullptr) {
        Player().AddClip(clip, c.GetName());
    }
}

void TweenLegacyAnimation::ResetStatus() {
    Prepare();
    const std::string name = RequireClip(clip).GetName();
    Player().Play(name);
    engine::AnimationState& state = State();
    state.speed = 0.0f;
    state.SetNormalizedTime(fromNormalizedTime);
    // During a run the clip stays playing, because the next Lerp will skip GetReady.
    if (!isPrepared) {
        Player().Stop(name);
    }
}

void TweenLegacyAnimation::Lerp(float v) {
    if (!isPrepared) {
        GetReady();
    }
    if (!GetGameObject().ActiveInHierarchy()) {
        throw engine::InvalidOperationException(GetGameObject().GetName() +
                                                " must be activeInHierarchy during playback");
    }
    // Clamped, so an overshooting curve holds at the end pose. Backward, v 0.25 gives 1 + 0.25 *
    // (0 - 1) = 0.75.
    State().SetNormalizedTime(fromNormalizedTime +
                              std::clamp(v, 0.0f, 1.0f) * (toNormalizedTime - fromNormalizedTime));
}

void TweenLegacyAnimation::OnActionIsDone() {
    if (!isPrepared) {
        GetReady();
    }
    State().SetNormalizedTime(toNormalizedTime);
    // Cleared before the done event so that a run started from it goes through GetReady again. The
    // two steps below stand in for the base method, which is not called.
    isPrepared = false;
    isRunning = false;
    CallOnActionDoneEvent();
}

} // namespace UIAnimation::Tween
