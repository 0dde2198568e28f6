/*
 * Plays named clips on a transform hierarchy and mixes those that overlap. Awake turns the
 * persisted clips into states, and enabling or disabling the component adds it to or removes it
 * from a shared list that StepAll walks. Play, Stop and CrossFade only set flags, times, weights
 * and fade rates; no transform moves until Advance. There each enabled state is faded, moved in
 * time and sampled into m_blend, and after the last state the weighted averages are written out.
 */
#include "platform/engine/animation/Animation.h"

#include "platform/engine/Transform.h"
#include "platform/engine/serial/TypeRegistry.h"

#include <algorithm>
#include <cmath>

FLOORGLOW_REGISTER_COMPONENT(engine::Animation, "Animation")

namespace engine {

namespace {
// The enabled clip players, stepped once per frame.
std::vector<Animation*>& Enabled() {
    // Holds raw pointers: a player must leave through OnDisable before it is destroyed, and
    // m_registered keeps it from being listed, and so stepped, twice.
    static std::vector<Animation*> players;
    return players;
}
} // namespace

void Animation::StepAll(float deltaTime) {
    auto& players = Enabled();
    for (std::size_t i = 0; i < players.size(); ++i) {
        players[i]->Advance(deltaTime);
    }
}

void Animation::Awake() {
    for (const auto& clip : clips) {
        // Empty slots are skipped; of two clips with the same name, the later replaces the earlier
        // in one state.
        if (clip) {
            AddClip(clip, clip->GetName());
        }
    }
}

void Animation::OnEnable() {
    if (!m_registered) {
        Enabled().push_back(this);
        m_registered = true;
    }
}

void Animation::OnDisable() {
    if (m_registered) {
        std::erase(Enabled(), this);
        m_registered = false;
    }
}

void Animation::AddClip(ObjectPtr<AnimationClip> clip, std::string name) {
    // An existing state keeps its time, weight and enabled flag. Its bindings must go because
    // Sample rebinds only when the counts differ, so a new clip with as many curves would drive
    // the old targets.
    if (AnimationState* existing = GetState(name)) {
        existing->m_clip = clip;
        existing->m_bindings.clear();
        return;
    }
    auto state = std::make_unique<AnimationState>();
    state->m_name = std::move(name);
    state->m_clip = clip;
    m_states.push_back(std::move(state));
}

AnimationState* Animation::GetState(std::string_view name) const {
    for (const auto& state : m_states) {
        if (state->m_name == name) {
            return state.get();
        }
    }
    return nullptr;
}

AnimationClip* Animation::GetClip(std::string_view name) const {
    AnimationState* state = GetState(name);
    return state != nullptr ? state->Clip() : nullptr;
}

bool Animation::Play(std::string_view name) {
    AnimationState* target = GetState(name);
    if (target == nullptr) {
        return false;
    }
    for (const auto& state : m_states) {
        if (state.get() != target && state->enabled) {
            state->enabled = false;
            state->time = 0.0f;
        }
    }
    // The target's time is left alone, and zeroing the fade rate stops a running cross-fade from
    // pulling the weight away from 1.
    target->enabled = true;
    target->weight = 1.0f;
    target->m_fadeRate = 0.0f;
    return true;
}

void Animation::Stop(std::string_view name) {
    if (AnimationState* state = GetState(name)) {
        state->enabled = false;
        state->time = 0.0f;
        state->m_fadeRate = 0.0f;
    }
}

void Animation::Stop() {
    for (const auto& state : m_states) {
        state->enabled = false;
        state->time = 0.0f;
        state->m_fadeRate = 0.0f;
    }
}

void Animation::CrossFade(std::string_view name, float seconds) {
    AnimationState* target = GetState(name);
    if (target == nullptr) {
        return;
    }
    // Written as a negation so that NaN also goes to Play and not into the division.
    if (!(seconds > 0.0f)) {
        Play(name);
        return;
    }
    // Weight change per second: 0.5 seconds gives 2, so a 0.1 second frame moves a weight by 0.2.
    // A target already playing fades up from its present weight.
    const float rate = 1.0f / seconds;
    for (const auto& state : m_states) {
        if (state.get() == target) {
            if (!state->enabled) {
                state->enabled = true;
                state->weight = 0.0f;
            }
            state->m_fadeTarget = 1.0f;
            state->m_fadeRate = rate;
        } else if (state->enabled) {
            state->m_fadeTarget = 0.0f;
            state->m_fadeRate = rate;
        }
    }
}

bool Animation::IsPlaying(std::string_view name) const {
    const AnimationState* state = GetState(name);
    return state != nullptr && state->enabled;
}

bool Animation::IsPlaying() const {
    return std::any_of(m_states.begin(), m_states.end(),
                       [](const auto& state) { return state->enabled; });
}

void Animation::Advance(float deltaTime) {
    m_blend.clear();
    for (const auto& owned : m_states) {
        AnimationState& state = *owned;
        if (!state.enabled) {
            continue;
        }
        if (state.m_fadeRate > 0.0f) {
            const float step = deltaTime * state.m_fadeRate;
            if (state.weight < state.m_fadeTarget) {
                state.weight = std::min(state.m_fadeTarget, state.weight + step);
            } else {
                state.weight = std::max(state.m_fadeTarget, state.weight - step);
            }
            if (state.weight == state.m_fadeTarget) {
                state.m_fadeRate = 0.0f;
                if (state.m_fadeTarget == 0.0f) {
                    // The weight goes back to 1 so that enabling the state directly later plays it
                    // at full strength; continue leaves it out of this frame's blend.
                    state.enabled = false;
                    state.time = 0.0f;
                    state.weight = 1.0f;
                    continue;
                }
            }
        }
        const float length = state.Length();
        state.time += deltaTime * state.speed;
        const ClipWrapMode mode = state.Clip() ? state.Clip()->GetWrapMode() : ClipWrapMode::Once;
        float clipTime = state.time;
        bool ended = false;
        switch (mode) {
        case ClipWrapMode::Once:
            // Length 1, time 0.9 and a step of 0.2 give 1.1: the state has ended, yet the clamp
            // still samples the pose at 1.0 before the rewind below.
            ended = (state.speed > 0.0f && state.time > length) ||
                    (state.speed < 0.0f && state.time < 0.0f);
            clipTime = std::clamp(state.time, 0.0f, length);
            break;
        case ClipWrapMode::Loop:
            if (length > 0.0f) {
                // fmod keeps the sign, so backward play needs the shift below: at length 2, -0.5
                // becomes 1.5. A zero length would give NaN, hence the guard.
                state.time = std::fmod(state.time, length);
                if (state.time < 0.0f) {
                    state.time += length;
                }
            }
            clipTime = state.time;
            break;
        case ClipWrapMode::PingPong:
            if (length > 0.0f) {
                // Folds time into a there-and-back cycle: at length 2, time 3 reads the clip at 4
                // - 3 = 1. state.time stays unfolded, since the folded value alone does not tell
                // the direction.
                const float cycle = std::fmod(std::fabs(state.time), 2.0f * length);
                clipTime = cycle <= length ? cycle : 2.0f * length - cycle;
            }
            break;
        case ClipWrapMode::Hold:
            state.time = std::clamp(state.time, 0.0f, length);
            clipTime = state.time;
            break;
        }
        Sample(state, clipTime);
        if (ended) {
            state.enabled = false;
            state.time = 0.0f;
        }
    }
    for (const Blend& blend : m_blend) {
        // Dividing by the summed weight normalises: 10 at weight 0.25 and 20 at 0.75 give 17.5,
        // while a lone state at 0.3 still writes its full value.
        if (blend.weight > 0.0f) {
            WriteClipProperty(*blend.target, blend.property, blend.sum / blend.weight);
        }
    }
}

void Animation::Sample(AnimationState& state, float clipTime) {
    AnimationClip* clip = state.Clip();
    if (clip == nullptr || state.weight <= 0.0f) {
        return;
    }
    const auto& curves = clip->Curves();
    // Paths are looked up once and kept for later frames. One that finds nothing keeps a null
    // entry, so that bindings and curves still match by index, and its curve is skipped below.
    if (state.m_bindings.size() != curves.size()) {
        state.m_bindings.clear();
        for (const ClipCurve& curve : curves) {
            Transform* target =
                curve.path.empty() ? &GetTransform() : GetTransform().Find(curve.path).Get();
            state.m_bindings.emplace_back(target);
        }
    }
    const auto& properties = clip->Properties();
    for (std::size_t i = 0; i < curves.size(); ++i) {
        Transform* target = state.m_bindings[i].Get();
        if (target == nullptr) {
            continue;
        }
        const float value = curves[i].curve.Evaluate(clipTime);
        auto it = std::find_if(m_blend.begin(), m_blend.end(), [&](const Blend& b) {
            return b.target == target && b.property == properties[i];
        });
        if (it == m_blend.end()) {
            m_blend.push_back(Blend{target, properties[i], value * state.weight, state.weight});
        } else {
            it->sum += value * state.weight;
            it->weight += state.weight;
        }
    }
}

} // namespace engine
