#include "src/foundation/UICoroutine.h"

#include "platform/engine/GameObject.h"

namespace Modules::UI {

engine::ObjectPtr<UICoroutine> UICoroutine::uiCoroutine() {
    if (!mInstance) {
        auto host = engine::GameObject::Create("_UICoroutine")->AddComponent<UICoroutine>();
        // Made while a scene or template is being placed, its Awake waits for the placement to
        // end; the host is still the one to hand out meanwhile.
        if (!mInstance) {
            mInstance = host;
        }
    }
    return mInstance;
}

void UICoroutine::Awake() {
    engine::GameObject::KeepAcrossLoads(&GetGameObject());
    mInstance = this;
}

void UICoroutine::OnDestroy() {
    mInstance = nullptr;
}

} // namespace Modules::UI
