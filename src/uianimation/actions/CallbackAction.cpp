/*
 * Counts the delay in unpaused steps, then marks itself done, invokes the event and raises the
 * done event.
 */
#include "src/uianimation/actions/CallbackAction.h"

namespace UIAnimation::Actions {

void CallbackAction::OnCreated() {
    myType = ActionType::Callback;
}

void CallbackAction::Prepare() {
    timeElapsedDuringDelay = 0.0f;
    isCalled = false;
}

void CallbackAction::OnStep(float deltaTime, bool shouldPause) {
    if (shouldPause) {
        return;
    }
    if (timeElapsedDuringDelay < delaySeconds) {
        timeElapsedDuringDelay += deltaTime;
        return;
    }
    FinalizeAction(false);
}

void CallbackAction::FinalizeAction(bool /*isFastforward*/) {
    // Set before the listeners run, so IsDone already answers true inside them.
    isCalled = true;
    callback.Invoke();
    CallOnActionDoneEvent();
}

} // namespace UIAnimation::Actions
