// The play state of one clip on a legacy clip player (Animation): its name, clip, speed, time,
// weight and whether it plays. States are made by Animation::AddClip and live as long as their
// player; callers that keep a state must keep a handle to its player too.
#pragma once

#include "platform/engine/ObjectPtr.h"
#include "platform/engine/animation/AnimationClip.h"

#include <string>
#include <vector>

namespace engine {

class Transform;

class AnimationState {
public:
    const std::string& Name() const noexcept { return m_name; }
    AnimationClip* Clip() const noexcept { return m_clip.Get(); }
    float Length() const noexcept { return m_clip ? m_clip->Length() : 0.0f; }

    // Factor on the frame time; negative plays backwards. Default 1.
    float speed = 1.0f;
    // Seconds into the clip.
    float time = 0.0f;
    // Blend weight, 0..1; default 1.
    float weight = 1.0f;
    // Playing.
    bool enabled = false;

    // time / length, 0 for a clip of length 0.
    float NormalizedTime() const noexcept {
        const float length = Length();
        return length > 0.0f ? time / length : 0.0f;
    }
    void SetNormalizedTime(float value) noexcept { time = value * Length(); }

private:
    friend class Animation;
    std::string m_name;
    ObjectPtr<AnimationClip> m_clip;
    // Cross-fade: the weight heads for m_fadeTarget at m_fadeRate per second (0: no fade).
    float m_fadeTarget = 1.0f;
    float m_fadeRate = 0.0f;
    // The transform each curve of the clip drives, found on first use.
    std::vector<ObjectPtr<Transform>> m_bindings;
};

} // namespace engine
