/*
 * Plays the members against one clock that starts after the delay. Prepare registers the clips and
 * turns the play times into a list of switch times; OnStep starts the first clip, cross-fades when
 * the clock passes the next switch time, and advances the clock last. IsDone compares the clock
 * with the total length, and FinalizeAction shows the end of the last clip. Prepare must run
 * before the first step, as it fills the list and zeroes the clock.
 */
#include "src/uianimation/actions/LegacyAnimationSequenceAction.h"

#include "src/uianimation/actions/ClipPlayerLookup.h"

namespace UIAnimation::Actions {

float LegacyAnimationSequenceMember::PlayFor() const {
    return playFor < 0.0f ? RequireClip(clip).Length() : playFor;
}

float LegacyAnimationSequenceMember::Duration() const {
    return RequireClip(clip).Length();
}

engine::Animation* LegacyAnimationSequenceAction::AnimationComponent() {
    if (!animationComponent && HasGameObject()) {
        animationComponent = GetGameObject().GetComponent<engine::Animation>();
    }
    return animationComponent.Get();
}

engine::Animation& LegacyAnimationSequenceAction::Player() {
    return FindClipPlayer(*this, animationComponent);
}

const LegacyAnimationSequenceMember& LegacyAnimationSequenceAction::RequireMembers() const {
    if (members.empty()) {
        throw engine::InvalidOperationException("Memebers cannot be empty");
    }
    return members.back();
}

float LegacyAnimationSequenceAction::TotalLength() {
    // A negative value means not computed yet; afterwards the stored sum is returned, even if the
    // members have changed. The last clip counts with its full length, whatever its own play time.
    if (totalLength < 0.0f) {
        const LegacyAnimationSequenceMember& last = RequireMembers();
        float sum = 0.0f;
        for (std::size_t i = 0; i + 1 < members.size(); ++i) {
            sum += members[i].PlayFor();
        }
        totalLength = sum + last.Duration();
    }
    return totalLength;
}

engine::AnimationState* LegacyAnimationSequenceAction::AnimationStateFor(std::string_view name) {
    return Player().GetState(name);
}

void LegacyAnimationSequenceAction::Prepare() {
    // An empty list throws here, before the player or the run's state is touched.
    RequireMembers();
    engine::Animation& player = Player();
    for (const LegacyAnimationSequenceMember& member : members) {
        engine::AnimationClip& clip =
            RequireClip(engine::ObjectPtr<engine::AnimationClip>(member.Clip()));
        if (player.GetClip(clip.GetName()) == nullptr) {
            player.AddClip(engine::ObjectPtr<engine::AnimationClip>(&clip), clip.GetName());
        }
    }
    playForList.clear();
    float sum = 0.0f;
    // The entries are running sums, not single durations. With play times 1 and -1 (a 2-second
    // clip) and a last clip of 3 seconds, the list is 1, 3 and the total length is 6.
    for (std::size_t i = 0; i + 1 < members.size(); ++i) {
        sum += members[i].PlayFor();
        playForList.push_back(sum);
    }
    timeElapsedDuringDelay = 0.0f;
    timeElapsedInSec = 0.0f;
    currentPlayingIndex = 0;
    isPlayed = false;
    m_doneReported = false;
    player.Stop();
}

void LegacyAnimationSequenceAction::OnStep(float deltaTime, bool /*shouldPause*/) {
    if (timeElapsedDuringDelay < delaySeconds) {
        timeElapsedDuringDelay += deltaTime;
        return;
    }
    engine::Animation& player = Player();
    if (!isPlayed) {
        player.Play(
            RequireClip(engine::ObjectPtr<engine::AnimationClip>(members.at(0).Clip())).GetName());
        currentPlayingIndex = 0;
        isPlayed = true;
    }
    const auto index = static_cast<std::size_t>(currentPlayingIndex);
    // The list is one shorter than the members were at Prepare, so the last clip has no switch. At
    // most one fade starts per step: after a long frame that passed two switch times, the second
    // fade starts on the following step. The fade length is that of the clip being left.
    if (index < playForList.size() && timeElapsedInSec >= playForList[index]) {
        const auto& next = members.at(index + 1);
        player.CrossFade(
            RequireClip(engine::ObjectPtr<engine::AnimationClip>(next.Clip())).GetName(),
            members[index].CrossFadeLength());
        ++currentPlayingIndex;
    }
    if (IsDone() && !m_doneReported) {
        // Set before the call, so a listener that steps the action again does not get a second
        // report from the step.
        m_doneReported = true;
        FinalizeAction(false);
    }
    timeElapsedInSec += deltaTime;
    // The runner tests IsDone before each step and so never gives the step that would find the
    // total reached: report done in the step whose advance reaches it.
    if (!m_doneReported && IsDone()) {
        m_doneReported = true;
        FinalizeAction(false);
    }
}

bool LegacyAnimationSequenceAction::IsDone() {
    return timeElapsedInSec >= TotalLength();
}

void LegacyAnimationSequenceAction::FinalizeAction(bool /*isFastforward*/) {
    const LegacyAnimationSequenceMember& last = RequireMembers();
    const std::string name =
        RequireClip(engine::ObjectPtr<engine::AnimationClip>(last.Clip())).GetName();
    // Play makes the last clip current even when the sequence is cut short; its state is then
    // moved to the end.
    Player().Play(name);
    engine::AnimationState* state = AnimationStateFor(name);
    if (state == nullptr) {
        throw engine::NullReferenceException("The clip '" + name +
                                             "' has no state on the Animation.");
    }
    state->SetNormalizedTime(1.0f);
    CallOnActionDoneEvent();
}

} // namespace UIAnimation::Actions
