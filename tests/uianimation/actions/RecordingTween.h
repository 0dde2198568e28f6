// A small tween for the action tests: it records every Lerp value and done event, with the frame
// and its label, in one shared trace, so tests can read what ran when.
#pragma once

#include "platform/engine/Time.h"
#include "src/uianimation/actions/TweenActionBase.h"

#include <stdexcept>
#include <string>
#include <vector>

namespace uianimationtest {

struct TraceEvent {
    int frame;
    std::string label;
    bool done;   // a done event (else a Lerp)
    float value; // the Lerp value
};

inline std::vector<TraceEvent>& Trace() {
    static std::vector<TraceEvent> trace;
    return trace;
}

class RecordingTween : public UIAnimation::Actions::TweenActionBase {
public:
    std::string label;
    int resets = 0;
    int prepares = 0;
    int finalizes = 0;
    // The running step (0 the first) whose Lerp throws, before recording; -1: none.
    int throwAtLerp = -1;

    void ResetStatus() override { ++resets; }
    void Prepare() override {
        TweenActionBase::Prepare();
        ++prepares;
    }
    void FinalizeAction(bool isFastforward) override {
        ++finalizes;
        Trace().push_back({engine::Time::FrameCount(), label + ":final", false, 0.0f});
        TweenActionBase::FinalizeAction(isFastforward);
    }
    // Exposed for the tests that drive the time model directly.
    using TweenActionBase::Awake;

    void Serialize(engine::Archive& ar) {
        TweenActionBase::Serialize(ar);
        ar.Field("label", label);
    }

protected:
    void Lerp(float v) override {
        if (m_lerps++ == throwAtLerp) {
            throw std::runtime_error(label + " failed");
        }
        Trace().push_back({engine::Time::FrameCount(), label, false, v});
    }
    void OnActionIsDone() override {
        Trace().push_back({engine::Time::FrameCount(), label, true, 0.0f});
        TweenActionBase::OnActionIsDone();
    }

private:
    int m_lerps = 0;
};

} // namespace uianimationtest
