// Scrubs one clip of the object's legacy clip player instead of playing it: the eased progress
// sets the clip state's normalised time (from 0 to 1, or 1 to 0 when the speed was negative at
// creation), with the state held at speed 0. The object must be active during playback. Needs an
// Animation on its object (added with it).
#pragma once

#include "platform/engine/RequireComponent.h"
#include "platform/engine/animation/Animation.h"
#include "src/uianimation/actions/ClipPlayerLookup.h"
#include "src/uianimation/actions/TweenActionBase.h"

namespace UIAnimation::Tween {

class TweenLegacyAnimation : public Actions::TweenActionBase {
public:
    using RequiredComponents = engine::RequireComponent<engine::Animation>;

    engine::AnimationClip* Clip() const noexcept { return clip.Get(); }
    void SetClip(engine::ObjectPtr<engine::AnimationClip> value) { clip = value; }
    engine::Animation* AnimationComponent();
    void ResetStatus() override;
    void Prepare() override;
    void Serialize(engine::Archive& ar) {
        TweenActionBase::Serialize(ar);
        ar.Field("clip", clip);
    }

protected:
    void Lerp(float v) override;
    void OnActionIsDone() override;
    void Awake() override;

    // The clip to scrub (required).
    engine::ObjectPtr<engine::AnimationClip> clip;
    engine::ObjectPtr<engine::Animation> animationComponent;
    Actions::ClipStateRef animationState;
    float fromNormalizedTime = 0.0f;
    float toNormalizedTime = 1.0f;
    bool isPrepared = false;

private:
    engine::Animation& Player();
    engine::AnimationState& State();
    void GetReady();
};

} // namespace UIAnimation::Tween
