// The loading screen of the start-up: a background picture, a progress bar with its label and
// tip, and a message panel with an OK button for retries. Its state is static: the launcher
// shows it, and from then on the run-time-loaded game logic drives it through these operations
// and ends the start-up with Hide. Its tasks run on the launcher component. Main thread only.
#pragma once

#include "platform/engine/GameObject.h"
#include "platform/engine/ObjectPtr.h"
#include "platform/engine/Task.h"

#include <functional>
#include <optional>
#include <string>

class LoadDll;

namespace net {
class HttpRequest;
}
namespace ui {
class UILabel;
class UISlider;
class UITexture;
} // namespace ui

class LoadDllUI {
public:
    // The screen's object template in the resources.
    static constexpr const char* kTemplatePath = "Prefabs/LoadDllUI";

    // Builds the screen under `parent` (an existing one is reused), draws the background index
    // from 1 to 3 and starts showing that background, then calls `done` with the index (also
    // when no screen could be made).
    static void Show(engine::ObjectPtr<LoadDll> loadDll,
                     engine::ObjectPtr<engine::Transform> parent, std::function<void(int)> done);
    // Shows the message panel exactly when `msg` is not empty and the tip exactly when `tip` is
    // not empty, setting their texts; a bar value above 0 sets the bar and its label
    // ("loading... " and the value as a percentage); without a bar value the bar stays as it is.
    // Nothing without a screen.
    static void Reset(const std::string& msg, const std::string& tip,
                      std::optional<float> barValue = std::nullopt);
    static void ShowProgressRoot(bool show);
    static void ShowTexBg(bool show);
    // Switches the bar and the tip label off (their objects stay).
    static void HideProgressBar();
    // Shows the message panel with `hint`; its OK button then hides the panel and runs
    // `confirmed` (a later Retry replaces the action).
    static void Retry(const std::string& hint, std::function<void()> confirmed);
    // Destroys the screen and disposes the launcher (unloading the code bundle, removing the
    // launcher component). A second call does nothing.
    static void Hide();

    static const std::string& PersistLoadingBgPath() noexcept { return persistLoadingBgPath; }
    static bool IsLoadDll() noexcept { return isLoadDll; }
    // The folder URL of the loading backgrounds: the resource server's "/Abs/Android/", or with
    // local assets on, "file://" and the folder of the preference "Local_AssetBundlePath".
    static std::string YooAssetUrl();

    LoadDllUI() = delete;

private:
    // Reads a background bundle and hands the finished request to `result`.
    static engine::Task GetWWWW(std::string url,
                                std::function<void(const net::HttpRequest&)> result);
    // The display callback of a background read: shows its texture (or the package's first
    // background when the read failed) with the screen's aspect rule.
    static void ShowBackground(const net::HttpRequest& request, const std::string& textureName,
                               float screenAspect);
    static void ResetTexts(const std::string& msg, const std::string& tip);
    static void retryClicked(engine::ObjectPtr<engine::GameObject> button);

    static inline engine::ObjectPtr<engine::GameObject> ui;
    static inline engine::ObjectPtr<ui::UITexture> texBg;
    static inline engine::ObjectPtr<engine::GameObject> sliderRoot;
    static inline engine::ObjectPtr<ui::UISlider> slider;
    static inline engine::ObjectPtr<ui::UILabel> labelProgress;
    static inline engine::ObjectPtr<ui::UILabel> textOfProgressBar;
    static inline engine::ObjectPtr<engine::GameObject> messageBox;
    static inline engine::ObjectPtr<ui::UILabel> texMessageContent;
    static inline bool isLoadDll = false;
    static inline engine::ObjectPtr<LoadDll> loadDll;
    static inline std::string persistLoadingBgPath;
    static inline bool isUIHiding = false;
    static inline std::function<void()> retryConfirmed;
};
