/*
 * Lets derived actions raise the done event that the base keeps private.
 */
#include "src/uianimation/actions/IAction.h"

namespace UIAnimation::Actions {

void IAction::CallOnActionDoneEvent() {
    if (m_onActionDone.HasSubscribers()) {
        m_onActionDone.Raise();
    }
}

} // namespace UIAnimation::Actions
