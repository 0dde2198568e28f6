// A window that plays a show runner and a hide runner of the action library: enabling queues the
// show runner, Show and Hide queue one, and each frame the queued runner is started (tried again
// next frame while it cannot run); disabling stops both. The OnShow and OnHide callbacks run when
// the respective runner finishes. Placed on window templates; driven by the game logic.
#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/Event.h"
#include "platform/engine/serial/Archive.h"
#include "src/uianimation/actions/ActionRunner.h"

#include <functional>

class BackAndForthWindow : public engine::Behaviour {
public:
    ~BackAndForthWindow() override;

    void Show();
    // Queues the hide runner; without one, stops the show runner at once.
    void Hide();
    void SetOnShow(std::function<void()> callback) { m_onShow = std::move(callback); }
    void SetOnHide(std::function<void()> callback) { m_onHide = std::move(callback); }

    void Serialize(engine::Archive& ar) {
        ar.Field("m_showAnim", m_showAnim);
        ar.Field("m_hideAnim", m_hideAnim);
        ar.Field("m_showOnEnable", m_showOnEnable);
    }

    // Editor-set runners; either may be unset.
    engine::ObjectPtr<UIAnimation::Actions::ActionRunner> m_showAnim;
    engine::ObjectPtr<UIAnimation::Actions::ActionRunner> m_hideAnim;
    // Queue the show runner whenever the window is enabled; default true.
    bool m_showOnEnable = true;

protected:
    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void Unsubscribe() noexcept;

    engine::ObjectPtr<UIAnimation::Actions::ActionRunner> m_animToPlay;
    std::function<void()> m_onShow;
    std::function<void()> m_onHide;
    engine::Event<>::SubscriptionId m_showSubscription = 0;
    engine::Event<>::SubscriptionId m_hideSubscription = 0;
};
