// Shared by the actions that drive the legacy clip player on their own object: the player, looked
// up on first use and again while absent, and a clip's state, the first whose clip has the
// clip's name. A missing player, clip or state is a null-reference error.
#pragma once

#include "platform/base/Errors.h"
#include "platform/engine/Component.h"
#include "platform/engine/animation/Animation.h"

#include <string>

namespace UIAnimation::Actions {

inline engine::Animation& FindClipPlayer(engine::Component& self,
                                         engine::ObjectPtr<engine::Animation>& cache) {
    if (!cache && self.HasGameObject()) {
        cache = self.GetGameObject().GetComponent<engine::Animation>();
    }
    if (!cache) {
        throw engine::NullReferenceException(
            "There is no Animation attached to the \"" +
            (self.HasGameObject() ? self.GetName() : std::string()) + "\" game object.");
    }
    return *cache;
}

inline engine::AnimationClip& RequireClip(const engine::ObjectPtr<engine::AnimationClip>& clip) {
    if (!clip) {
        throw engine::NullReferenceException("The clip is not assigned.");
    }
    return *clip;
}

// The first state whose clip has the name of `clip`; null when there is none.
inline engine::AnimationState* FirstStateOfClip(engine::Animation& player,
                                                const engine::AnimationClip& clip) {
    for (std::size_t i = 0; i < player.StateCount(); ++i) {
        engine::AnimationState& state = player.StateAt(i);
        if (state.Clip() != nullptr && state.Clip()->GetName() == clip.GetName()) {
            return &state;
        }
    }
    return nullptr;
}

} // namespace UIAnimation::Actions
