// Calls the listeners of an editor-configured event once, after its delay: the way an action
// graph calls into other scene code. Played by an ActionRunner. Main thread only.
#pragma once

#include "platform/engine/PersistentEvent.h"
#include "src/uianimation/actions/IAction.h"

namespace UIAnimation::Actions {

class CallbackAction : public IAction {
public:
    void FinalizeAction(bool isFastforward) override;
    bool IsDone() override { return isCalled; }
    void OnStep(float deltaTime, bool shouldPause) override;
    void ResetStatus() override {}
    void Prepare() override;

    engine::PersistentEvent& Callback() noexcept { return callback; }

    void Serialize(engine::Archive& ar) {
        IAction::Serialize(ar);
        ar.Field("callback", callback);
    }

protected:
    // Creation hook: sets the action type.
    virtual void OnCreated();
    void Awake() final { OnCreated(); }

    // What the action calls.
    engine::PersistentEvent callback;
    bool isCalled = false;
    float timeElapsedDuringDelay = 0.0f;
};

} // namespace UIAnimation::Actions
