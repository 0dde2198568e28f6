/*
 * Plays runners through a single slot, m_animToPlay: Show, Hide and OnEnable fill it, and Update
 * tries it each frame until the runner accepts. A newer request therefore replaces one that has
 * not started yet. Awake subscribes to the finish events of both runners, and OnDestroy or the
 * destructor ends those subscriptions.
 */
#include "src/components/BackAndForthWindow.h"

using UIAnimation::Actions::ActionRunner;

BackAndForthWindow::~BackAndForthWindow() {
    Unsubscribe();
}

void BackAndForthWindow::Awake() {
    // The handlers hold a handle, not the window: a runner never calls back a destroyed window.
    const engine::ObjectPtr<BackAndForthWindow> self(this);
    if (m_showAnim) {
        m_showSubscription = m_showAnim->OnFinishedAllActionsEvent().Subscribe([self] {
            if (BackAndForthWindow* window = self.Get(); window != nullptr && window->m_onShow) {
                window->m_onShow();
            }
        });
    }
    if (m_hideAnim) {
        m_hideSubscription = m_hideAnim->OnFinishedAllActionsEvent().Subscribe([self] {
            if (BackAndForthWindow* window = self.Get(); window != nullptr && window->m_onHide) {
                window->m_onHide();
            }
        });
    }
}

void BackAndForthWindow::Show() {
    m_animToPlay = m_showAnim;
}

void BackAndForthWindow::Hide() {
    // Without a hide runner this empties the slot, so a show that is still waiting does not start
    // after the Stop below.
    m_animToPlay = m_hideAnim;
    if (!m_hideAnim && m_showAnim) {
        m_showAnim->Stop();
    }
}

void BackAndForthWindow::OnEnable() {
    if (m_showOnEnable) {
        m_animToPlay = m_showAnim;
    }
}

void BackAndForthWindow::Update() {
    // A false from Run leaves the slot filled for the next frame; a true empties it, so each
    // request starts its runner once.
    if (m_animToPlay && m_animToPlay->Run()) {
        m_animToPlay.Reset();
    }
}

void BackAndForthWindow::OnDisable() {
    if (m_showAnim) {
        m_showAnim->Stop();
    }
    if (m_hideAnim) {
        m_hideAnim->Stop();
    }
}

void BackAndForthWindow::OnDestroy() {
    Unsubscribe();
}

// Runs from the destructor too, where an escaping exception would end the program.
void BackAndForthWindow::Unsubscribe() noexcept {
    try {
        if (ActionRunner* show = m_showAnim.Get(); show != nullptr && m_showSubscription != 0) {
            show->OnFinishedAllActionsEvent().Unsubscribe(m_showSubscription);
        }
        if (ActionRunner* hide = m_hideAnim.Get(); hide != nullptr && m_hideSubscription != 0) {
            hide->OnFinishedAllActionsEvent().Unsubscribe(m_hideSubscription);
        }
    } catch (...) {
        // Out of memory parking the change inside a raise: the handlers check the window.
    }
    // Zero means not subscribed, so the destructor's call after OnDestroy finds nothing left to
    // do.
    m_showSubscription = m_hideSubscription = 0;
}
