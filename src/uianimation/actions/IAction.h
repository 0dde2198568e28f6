// The base of every action: a component that does one timed thing to its own object when it is
// stepped once per frame by an ActionRunner (or directly by game logic). It fixes the contract the
// runner drives (Prepare, OnStep, IsDone, ResetStatus, FinalizeAction, the done event) and the
// settings all actions share. Actions have no per-frame engine callback: they advance only when
// stepped. Game logic may derive its own actions from it. Main thread only.
#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/Event.h"
#include "platform/engine/serial/Archive.h"

#include <string>

namespace UIAnimation::Actions {

class IAction : public engine::Behaviour {
public:
    enum class ActionType { Tween = 0, LegacyAnimation = 1, Callback = 2 };

    // Brings the action to its end at once and reports done.
    virtual void FinalizeAction(bool isFastforward) = 0;
    virtual bool IsDone() = 0;
    // Advances by one frame; a paused step does not advance the action.
    virtual void OnStep(float deltaTime, bool shouldPause) = 0;
    // Puts the object back as far as the action defines.
    virtual void ResetStatus() = 0;
    // Zeroes the timers and captures the values the run starts from.
    virtual void Prepare() = 0;

    const std::string& Description() const noexcept { return description; }
    void SetDescription(std::string value) { description = std::move(value); }
    float DelaySeconds() const noexcept { return delaySeconds; }
    void SetDelaySeconds(float value) noexcept { delaySeconds = value; }
    bool IsRunning() const noexcept { return isRunning; }
    ActionType MyType() const noexcept { return myType; }

    // Raised each time the action finishes (by its own step or by FinalizeAction).
    engine::Event<>& OnActionDone() noexcept { return m_onActionDone; }

    void Serialize(engine::Archive& ar) {
        ar.Field("description", description);
        ar.Field("delaySeconds", delaySeconds);
        ar.Field("isRunning", isRunning);
    }

protected:
    IAction() = default;

    // Raises OnActionDone when it has subscribers.
    void CallOnActionDoneEvent();

    // Free text for the editor.
    std::string description;
    // Seconds the action waits, counted by itself from its first step; default 0.
    float delaySeconds = 0.0f;
    // True while a tween is in its running phase; only tweens change it. Default false.
    bool isRunning = false;
    // Set at creation by the subclass; not persisted.
    ActionType myType = ActionType::Tween;

private:
    engine::Event<> m_onActionDone;
};

} // namespace UIAnimation::Actions
