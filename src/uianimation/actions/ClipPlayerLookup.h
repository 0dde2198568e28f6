// Shared by the actions that drive the legacy clip player on their own object: the player, looked
// up on first use and again while absent, and a clip's state, the first whose clip has the
// clip's name. A missing player, clip or state is a null-reference error.
//
// A state lives inside its player and goes with it, so it is never kept by address: ClipStateRef
// keeps the player's handle and the state's name and finds the state again on every use.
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

// The state of a clip on the object's player, found again on every use from the player's handle
// and the state's name: a player destroyed (and perhaps replaced) since is never read through.
class ClipStateRef {
public:
    // The state of `clip` on the current player (looked up through `player`).
    engine::AnimationState& Get(engine::Component& self,
                                engine::ObjectPtr<engine::Animation>& player,
                                const engine::AnimationClip& clip) {
        engine::Animation& current = FindClipPlayer(self, player);
        if (current.Id() == m_player && !m_name.empty()) {
            engine::AnimationState* state = current.GetState(m_name);
            if (state != nullptr && state->Clip() != nullptr &&
                state->Clip()->GetName() == clip.GetName()) {
                return *state;
            }
        }
        engine::AnimationState* state = FirstStateOfClip(current, clip);
        if (state == nullptr) {
            throw engine::NullReferenceException("The clip '" + clip.GetName() +
                                                 "' has no state on the Animation.");
        }
        m_player = current.Id();
        m_name = state->Name();
        return *state;
    }

private:
    engine::ObjectId m_player;
    std::string m_name;
};

} // namespace UIAnimation::Actions
