// The long-lived host for frame-stepped tasks that belong to no scene component: the asset
// downloader runs its check, bulk, copy and on-demand workers on it. Made on first use as the
// object "_UICoroutine", it survives scene loads; destroyed, it is made again on the next use.
#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/ObjectPtr.h"

namespace Modules::UI {

class UICoroutine : public engine::Behaviour {
public:
    UICoroutine() = default;

    // The registered host; when there is none (never made, or its object destroyed) a new
    // empty object "_UICoroutine" carrying a UICoroutine is made first. Needs a running player.
    // Start tasks with StartTask, stop them all at once with StopAllTasks.
    static engine::ObjectPtr<UICoroutine> uiCoroutine();

protected:
    // Keeps the object across scene loads and registers this host; the latest one made wins,
    // also for hosts placed in a scene.
    void Awake() override;
    // Clears the registration whichever host holds it, so the next use makes a new host.
    void OnDestroy() override;

private:
    static inline engine::ObjectPtr<UICoroutine> mInstance;
};

} // namespace Modules::UI
