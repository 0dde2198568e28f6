/*
 * Runs states as calls to methods looked up by name. The constructor stores three names per state
 * at the index equal to the state's value. SetCurrentStateValue and SuperUpdate fetch them through
 * MethodsOf and run them with CallMethod.
 */
#include "src/movement/StateMachineBase.h"

#include "platform/engine/Time.h"

StateMachineBase::StateMachineBase(std::initializer_list<std::string_view> stateNames) {
    // The method names are made once here, so that state changes and updates build no text.
    for (std::string_view name : stateNames) {
        // The name "Jump" yields "Jump_EnterState", "Jump_SuperUpdate" and "Jump_ExitState".
        const std::string stem(name);
        m_states.push_back({stem + "_EnterState", stem + "_SuperUpdate", stem + "_ExitState"});
    }
    RegisterMethod("SuperUpdate", [this] { SuperUpdate(); });
}

const StateMachineBase::StateMethods* StateMachineBase::MethodsOf(int state) const noexcept {
    // kNoState (-1) ends here too, so the first state change runs an enter method but no exit
    // method.
    if (state < 0 || state >= static_cast<int>(m_states.size())) {
        return nullptr;
    }
    return &m_states[static_cast<std::size_t>(state)];
}

void StateMachineBase::SetCurrentStateValue(int state) {
    if (state == m_currentState) {
        return;
    }
    // Both values and the time are set before the exit method runs, so that method already reads
    // the new state as current and its own as last.
    m_lastState = m_currentState;
    m_currentState = state;
    m_timeEnteredState = engine::Time::ElapsedTime();
    if (const StateMethods* old = MethodsOf(m_lastState)) {
        CallMethod(old->exit);
    }
    if (const StateMethods* fresh = MethodsOf(m_currentState)) {
        CallMethod(fresh->enter);
    }
}

void StateMachineBase::SuperUpdate() {
    EarlyGlobalSuperUpdate();
    // Looked up after the before-hook, so a change made there takes effect now. If the update
    // method itself changes the state, exit and enter run inside this call and the new state's
    // update waits for the next message.
    if (const StateMethods* current = MethodsOf(m_currentState)) {
        CallMethod(current->update);
    }
    LateGlobalSuperUpdate();
}
