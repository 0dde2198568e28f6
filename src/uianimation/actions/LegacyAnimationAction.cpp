/*
 * Drives one clip through its state on the clip player. Awake registers the clip under its own
 * name, and Prepare sets speed and start time and starts playback at once. Each step past the
 * delay writes the speed again and polls the player until the clip has stopped.
 */
#include "src/uianimation/actions/LegacyAnimationAction.h"

#include "src/uianimation/actions/ClipPlayerLookup.h"

namespace UIAnimation::Actions {

void LegacyAnimationAction::Awake() {
    myType = ActionType::LegacyAnimation;
    if (!clip) {
        throw engine::NullReferenceException(
            "No LegacyAnimation is assigned for LegacyAnimationAction");
    }
    Player().AddClip(clip, clip->GetName());
}

engine::Animation* LegacyAnimationAction::AnimationComponent() {
    if (!animationComponent && HasGameObject()) {
        animationComponent = GetGameObject().GetComponent<engine::Animation>();
    }
    return animationComponent.Get();
}

engine::Animation& LegacyAnimationAction::Player() {
    return FindClipPlayer(*this, animationComponent);
}

engine::AnimationState& LegacyAnimationAction::State() {
    return animationState.Get(*this, animationComponent, RequireClip(clip));
}

engine::ClipWrapMode LegacyAnimationAction::ClipWrapMode() const {
    return RequireClip(clip).GetWrapMode();
}

void LegacyAnimationAction::SetClipWrapMode(engine::ClipWrapMode mode) {
    RequireClip(clip).SetWrapMode(mode);
}

void LegacyAnimationAction::ResetStatus() {
    engine::Animation& player = Player();
    const std::string name = RequireClip(clip).GetName();
    player.Stop(name);
    // Speed and start time are written between Stop and Play, so playback begins from them. A
    // speed of -1 on a 2-second clip starts at 2; a speed of 0 also starts at the end.
    engine::AnimationState& state = State();
    state.speed = speed;
    state.time = speed > 0.0f ? 0.0f : state.Length();
    player.Play(name);
    isDone = false;
}

void LegacyAnimationAction::Prepare() {
    timeElapsedDuringDelay = 0.0f;
    ResetStatus();
}

void LegacyAnimationAction::OnStep(float deltaTime, bool shouldPause) {
    // The delay counts also while paused, and the clip plays on meanwhile.
    if (timeElapsedDuringDelay < delaySeconds) {
        timeElapsedDuringDelay += deltaTime;
        return;
    }
    // Written on each such step, so a resumed run gets its speed back.
    State().speed = shouldPause ? 0.0f : speed;
    if (!Player().IsPlaying(RequireClip(clip).GetName())) {
        // Set first, so listeners of the done event see IsDone true.
        isDone = true;
        FinalizeAction(false);
    }
}

void LegacyAnimationAction::FinalizeAction(bool /*isFastforward*/) {
    State().SetNormalizedTime(1.0f);
    CallOnActionDoneEvent();
}

} // namespace UIAnimation::Actions
