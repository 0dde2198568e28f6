// Plays a list of clips one after another on the object's legacy clip player, cross-fading from
// each to the next at set times, and finishes when the summed time has passed. It plays on while
// the runner is paused. Needs an Animation on its object (added with it).
#pragma once

#include "platform/engine/RequireComponent.h"
#include "platform/engine/animation/Animation.h"
#include "src/uianimation/actions/IAction.h"

#include <string_view>
#include <vector>

namespace UIAnimation::Actions {

class LegacyAnimationSequenceMember {
public:
    engine::AnimationClip* Clip() const noexcept { return clip.Get(); }
    void SetClip(engine::ObjectPtr<engine::AnimationClip> value) { clip = value; }
    // Seconds before cross-fading to the next clip: the clip's length when negative.
    float PlayFor() const;
    void SetPlayFor(float value) noexcept { playFor = value; }
    float CrossFadeLength() const noexcept { return crossFadeLength; }
    void SetCrossFadeLength(float value) noexcept { crossFadeLength = value; }
    // The clip's length.
    float Duration() const;

    void Serialize(engine::Archive& ar) {
        ar.Field("clip", clip);
        ar.Field("playFor", playFor);
        ar.Field("crossFadeLength", crossFadeLength);
    }

private:
    engine::ObjectPtr<engine::AnimationClip> clip;
    // Seconds to play before the cross-fade; negative (default -1) for the whole clip.
    float playFor = -1.0f;
    // Seconds of the cross-fade to the next clip; default 0.1.
    float crossFadeLength = 0.1f;
};

class LegacyAnimationSequenceAction : public IAction {
public:
    using RequiredComponents = engine::RequireComponent<engine::Animation>;

    void FinalizeAction(bool isFastforward) override;
    bool IsDone() override;
    void OnStep(float deltaTime, bool shouldPause) override;
    void ResetStatus() override { Prepare(); }
    void Prepare() override;

    std::vector<LegacyAnimationSequenceMember>& Members() noexcept { return members; }
    engine::Animation* AnimationComponent();
    // The sum of PlayFor of every member but the last plus the last clip's length; computed once.
    float TotalLength();
    engine::AnimationState* AnimationStateFor(std::string_view clipname);

    void Serialize(engine::Archive& ar) {
        IAction::Serialize(ar);
        ar.Field("members", members);
    }

private:
    engine::Animation& Player();
    const LegacyAnimationSequenceMember& RequireMembers() const;

    // The clips in playing order.
    std::vector<LegacyAnimationSequenceMember> members;
    engine::ObjectPtr<engine::Animation> animationComponent;
    float timeElapsedDuringDelay = 0.0f;
    float totalLength = -1.0f;
    bool isPlayed = false;
    float timeElapsedInSec = 0.0f;
    std::vector<float> playForList;
    int currentPlayingIndex = 0;
    // Not persisted: done was reported in this run (by a step; FinalizeAction may add more).
    bool m_doneReported = false;
};

} // namespace UIAnimation::Actions
