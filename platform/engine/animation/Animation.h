// The legacy clip player: a component that plays named clips on its object and the children the
// clips' curves name, each through an AnimationState. The player advances every enabled one once
// per frame, after the frame-stepped tasks and before the late hooks: time += scaled frame time x
// speed; a Once clip stops (rewound) on passing its end in the direction of play (never at speed
// 0), Loop wraps, PingPong bounces, Hold stays at the end, playing; the curves are sampled and
// blended by weight. A state that ends in one frame reads stopped to the actions of the next.
#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/animation/AnimationState.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Animation : public Behaviour {
public:
    // Persisted: clips added under their own names when the component wakes.
    std::vector<ObjectPtr<AnimationClip>> clips;

    // Adds a state for `clip` under `name` (a state of that name gets the new clip).
    void AddClip(ObjectPtr<AnimationClip> clip, std::string name);
    AnimationClip* GetClip(std::string_view name) const;
    // Plays the state (weight 1, from its current time) and stops every other; false when no
    // state has the name.
    bool Play(std::string_view name);
    // Stops the state and rewinds it.
    void Stop(std::string_view name);
    void Stop();
    // Fades the state in and every other playing state out over `seconds`, linearly; a state
    // that has faded out stops. 0 seconds or less is Play.
    void CrossFade(std::string_view name, float seconds);
    bool IsPlaying(std::string_view name) const;
    bool IsPlaying() const;
    AnimationState* GetState(std::string_view name) const;
    // The states in the order added.
    std::size_t StateCount() const noexcept { return m_states.size(); }
    AnimationState& StateAt(std::size_t index) const { return *m_states.at(index); }

    // Advances the states by one frame (the player calls StepAll).
    void Advance(float deltaTime);
    // Advances every enabled clip player; called once per frame by the Player.
    static void StepAll(float deltaTime);

    void Serialize(Archive& ar) { ar.Field("clips", clips); }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    struct Blend {
        Transform* target;
        ClipProperty property;
        float sum;
        float weight;
    };
    void Sample(AnimationState& state, float clipTime);

    std::vector<std::unique_ptr<AnimationState>> m_states;
    std::vector<Blend> m_blend; // reused every frame
    bool m_registered = false;
};

} // namespace engine
