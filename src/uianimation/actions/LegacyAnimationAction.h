// Plays one clip on the object's legacy clip player at a chosen speed (negative plays it
// backwards from its end) and finishes when the player reports that the clip has stopped.
// Pausing the runner freezes the clip. Needs an Animation on its object (added with it).
#pragma once

#include "platform/engine/RequireComponent.h"
#include "platform/engine/animation/Animation.h"
#include "src/uianimation/actions/ClipPlayerLookup.h"
#include "src/uianimation/actions/IAction.h"

namespace UIAnimation::Actions {

class LegacyAnimationAction : public IAction {
public:
    using RequiredComponents = engine::RequireComponent<engine::Animation>;

    void FinalizeAction(bool isFastforward) override;
    bool IsDone() override { return isDone; }
    void OnStep(float deltaTime, bool shouldPause) override;
    void ResetStatus() override;
    void Prepare() override;

    engine::AnimationClip* Clip() const noexcept { return clip.Get(); }
    void SetClip(engine::ObjectPtr<engine::AnimationClip> value) { clip = value; }
    float Speed() const noexcept { return speed; }
    void SetSpeed(float value) noexcept { speed = value; }
    float TimeElapsedDuringDelay() const noexcept { return timeElapsedDuringDelay; }
    engine::Animation* AnimationComponent();
    engine::ClipWrapMode ClipWrapMode() const;
    void SetClipWrapMode(engine::ClipWrapMode mode);

    void Serialize(engine::Archive& ar) {
        IAction::Serialize(ar);
        ar.Field("clip", clip);
        ar.Field("speed", speed);
    }

private:
    void Awake() override;
    engine::Animation& Player();
    engine::AnimationState& State();

    // The clip to play (required).
    engine::ObjectPtr<engine::AnimationClip> clip;
    // Playback speed given to the clip's state; default 1.
    float speed = 1.0f;
    float timeElapsedDuringDelay = 0.0f;
    engine::ObjectPtr<engine::Animation> animationComponent;
    bool isDone = false;
    ClipStateRef animationState;
};

} // namespace UIAnimation::Actions
