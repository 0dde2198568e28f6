// The base of components that run as a state machine whose states are methods found by name:
// "<State>_EnterState", "<State>_SuperUpdate" and "<State>_ExitState", registered with
// RegisterMethod; a missing one does nothing. The message "SuperUpdate" sent to the object runs
// the before-hook, the current state's update method and the after-hook. The character's driver
// derives from it.
#pragma once

#include "platform/engine/Behaviour.h"

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

class StateMachineBase : public engine::Behaviour {
public:
    static constexpr int kNoState = -1;

    // The current state's value; kNoState until the first assignment.
    int GetCurrentStateValue() const noexcept { return m_currentState; }
    // The state before the last change; kNoState when there was none.
    int GetLastStateValue() const noexcept { return m_lastState; }
    // Scaled time of the last change, seconds.
    float TimeEnteredState() const noexcept { return m_timeEnteredState; }

protected:
    // `stateNames[v]` is the name of the state of value v.
    explicit StateMachineBase(std::initializer_list<std::string_view> stateNames);

    // Assigning a different state records the previous one and the time, then runs the old
    // state's exit method and the new state's enter method, at once. The same state does nothing.
    void SetCurrentStateValue(int state);

    // Run on "SuperUpdate" before and after the current state's update method.
    virtual void EarlyGlobalSuperUpdate() {}
    virtual void LateGlobalSuperUpdate() {}

private:
    struct StateMethods {
        std::string enter, update, exit;
    };
    void SuperUpdate();
    const StateMethods* MethodsOf(int state) const noexcept;

    std::vector<StateMethods> m_states;
    int m_currentState = kNoState;
    int m_lastState = kNoState;
    float m_timeEnteredState = 0.0f;
};
