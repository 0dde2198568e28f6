// A stage before the loading screen fades: opens the demo window from the code bundle (its show
// runner scales and fades it in, its picture loads from a bundle, its log view draws the log),
// hides it once shown, and ends when the window reports that it is hidden.
#include "platform/engine/Log.h"
#include "platform/engine/serial/Instantiate.h"
#include "platform/engine/serial/Prefab.h"
#include "platform/ui/UITexture.h"
#include "sample/hotfix/DemoStage.h"
#include "sample/hotfix/GameCore.h"
#include "src/components/BackAndForthWindow.h"
#include "src/components/UITextureExAot.h"
#include "src/launcher/LoadDll.h"

#include <memory>
#include <string>

engine::Task DemoWindowStage(GameCore& core) {
    const auto bundle = LoadDll::CodeBundle();
    const auto prefab = bundle ? bundle->LoadAsset<engine::Prefab>("DemoWindow.prefab")
                               : engine::ObjectPtr<engine::Prefab>();
    if (!prefab) {
        core.Fail("the code bundle has no demo window");
        co_return;
    }
    const auto window = engine::Instantiate(prefab);
    const auto behaviour = window->GetComponent<BackAndForthWindow>();
    if (!behaviour) {
        core.Fail("the demo window has no BackAndForthWindow");
        co_return;
    }
    // Shared with the callbacks: the window may outlive this stage.
    const auto state = std::make_shared<int>(0); // 1 shown, 2 hidden
    behaviour->SetOnShow([state] {
        engine::Log::Info("GameCore: window shown");
        *state = 1;
    });
    behaviour->SetOnHide([state] {
        engine::Log::Info("GameCore: window hidden");
        *state = 2;
    });
    // The picture loads from its bundle over the common placeholder while the window shows.
    const auto picture = window->GetComponentInChildren<UITextureExAot>(true);
    if (picture) {
        picture->SetMainTexture("UI_BG/", "window_bg", true, false, false);
    }
    while (*state < 1) {
        co_await engine::NextFrame();
    }
    while (picture && picture->BgAsset() != nullptr && !picture->BgAsset()->IsLoadComplete()) {
        co_await engine::NextFrame();
    }
    const auto texture =
        picture ? picture->GetMainTexture() : engine::ObjectPtr<engine::Texture2D>();
    engine::Log::Info(texture ? "GameCore: window picture " + texture->GetName() + " (" +
                                    std::to_string(texture->Width()) + " x " +
                                    std::to_string(texture->Height()) + ")"
                              : std::string("GameCore: window picture missing"));
    core.SetProgress("正在进入游戏", 0.5f);
    behaviour->Hide();
    while (*state < 2) {
        co_await engine::NextFrame();
    }
    core.SetProgress("正在进入游戏", 1.0f);
    engine::Object::Destroy(window);
}
