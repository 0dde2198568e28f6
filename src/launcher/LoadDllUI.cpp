/*
 * Builds the start-up screen from a template and keeps its widgets in static fields, which the
 * later operations read and change. Show must run first: it looks the widgets up by path and
 * starts a task on the launcher that reads the background picture and passes the finished request
 * to ShowBackground. Widgets are tested before use, so a template lacking one loses that part of
 * the display and the rest still works. Retry stores an action that the OK button runs through
 * retryClicked. Hide clears the widget fields and the stored action, because statics outlive the
 * screen.
 */
#include "src/launcher/LoadDllUI.h"

#include "platform/engine/Application.h"
#include "platform/engine/AssetBundle.h"
#include "platform/engine/Log.h"
#include "platform/engine/PersistentNames.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/engine/Random.h"
#include "platform/engine/assets/Resources.h"
#include "platform/engine/assets/Texture2D.h"
#include "platform/engine/serial/Instantiate.h"
#include "platform/io/File.h"
#include "platform/net/AssetRequests.h"
#include "platform/net/RequestWait.h"
#include "platform/ui/UIEventListener.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIProgressBar.h"
#include "platform/ui/UITexture.h"
#include "src/assets/BundleLoader.h"
#include "src/foundation/CultureText.h"
#include "src/foundation/GameConfig.h"
#include "src/foundation/PackageConfig.h"
#include "src/launcher/LoadDll.h"

#include <algorithm>
#include <fmt/format.h>

using engine::GameObject;
using engine::ObjectPtr;

namespace {

// The widest background the art covers; narrower screens crop it, wider ones stretch it.
constexpr float kMinBackgroundAspect = 2.2222f;

// A missing root or path gives an empty pointer, so lookups can be chained: without
// "Panel/Anchor_B" the slider lookup below simply comes back empty as well.
template <class T> ObjectPtr<T> ComponentAt(const ObjectPtr<GameObject>& root, const char* path) {
    if (!root) {
        return {};
    }
    const ObjectPtr<engine::Transform> child = root->GetTransform().Find(path);
    return child ? child->GetGameObject().GetComponent<T>() : ObjectPtr<T>();
}

ObjectPtr<GameObject> ObjectAt(const ObjectPtr<GameObject>& root, const char* path) {
    if (!root) {
        return {};
    }
    const ObjectPtr<engine::Transform> child = root->GetTransform().Find(path);
    return child ? ObjectPtr<GameObject>(&child->GetGameObject()) : ObjectPtr<GameObject>();
}

} // namespace

void LoadDllUI::Show(ObjectPtr<LoadDll> _loadDll, ObjectPtr<engine::Transform> parent,
                     std::function<void(int)> done) {
    loadDll = _loadDll;
    if (!ui) {
        const ObjectPtr<engine::Prefab> screen =
            engine::Resources::Load<engine::Prefab>(kTemplatePath);
        if (screen) {
            ui = engine::Instantiate(screen, parent);
        } else {
            engine::Log::Error(std::string("The loading screen template \"") + kTemplatePath +
                               "\" is missing from the resources.");
        }
    }
    // The upper bound is exclusive, so the draw gives 1, 2 or 3.
    const int a = engine::Random::Range(1, 4);
    if (ui) {
        texBg = ComponentAt<ui::UITexture>(ui, "Panel/Background");
        const std::string bundleName = engine::persistent::LoadingBgName(a);
        std::string textureName = fmt::format("BG_Loading_{0}", a);
        // The casts keep the fraction: 2400 x 1080 gives about 2.22, where integer division would
        // give 2.
        const float r = static_cast<float>(engine::Screen::Width()) /
                        static_cast<float>(engine::Screen::Height());

        // Set to the drawn background's path even when no file is there yet and another picture is
        // shown instead.
        persistLoadingBgPath = Common::BundleLoader::GetAssetBundlePersistPath(bundleName);
        std::string url;
        if (io::File::Exists(persistLoadingBgPath)) {
            url = Common::BundleLoader::GetAssetBundlePersistUrl(bundleName);
        } else {
            // The texture name has to change together with the bundle, since ShowBackground looks
            // the texture up by this name. With 3 drawn and no stored file for it, background 1 is
            // shown: the stored copy if there is one, otherwise the one in the package.
            textureName = "BG_Loading_1";
            const std::string firstBg = engine::persistent::LoadingBgName(1);
            if (io::File::Exists(Common::BundleLoader::GetAssetBundlePersistPath(firstBg))) {
                url = Common::BundleLoader::GetAssetBundlePersistUrl(firstBg);
            } else {
                url = Common::BundleLoader::GetAssetBundleStreamingUrl("image/" + firstBg);
            }
        }
        if (loadDll) {
            // The name and the ratio are captured by value because the callback runs after the
            // request ends, when the locals of Show may be gone.
            loadDll->StartTask(GetWWWW(url, [textureName, r](const net::HttpRequest& request) {
                ShowBackground(request, textureName, r);
            }));
        }

        sliderRoot = ObjectAt(ui, "Panel/Anchor_B");
        slider = ComponentAt<ui::UISlider>(sliderRoot, "ProgressBar");
        labelProgress =
            slider ? slider->GetComponentInChildren<ui::UILabel>(true) : ObjectPtr<ui::UILabel>();
        textOfProgressBar = ComponentAt<ui::UILabel>(sliderRoot, "_@Tips");
        messageBox = ObjectAt(ui, "Panel/Message");
        if (const ObjectPtr<GameObject> ok = ObjectAt(messageBox, "Panel/BtnOk")) {
            // Assigned rather than added, so calling Show again on a reused screen does not make
            // one click run the handler twice.
            ui::UIEventListener::Get(ok)->onClick = &LoadDllUI::retryClicked;
        }
        texMessageContent = ComponentAt<ui::UILabel>(messageBox, "Panel/_@Content");

        if (slider) {
            slider->SetValue(0.0f);
        }
        ShowProgressRoot(false);
        if (messageBox) {
            messageBox->SetActive(false);
        }
        ShowTexBg(true);
    }
    if (done) {
        // Passes the drawn index, not the displayed one: with 3 drawn and background 1 shown in
        // its place, the caller still gets 3.
        done(a);
    }
}

// Both parameters are taken by value so that they live in the coroutine's frame; references could
// dangle once the task is suspended.
engine::Task LoadDllUI::GetWWWW(std::string url,
                                std::function<void(const net::HttpRequest&)> result) {
    net::HttpRequest request = net::GetAssetBundle(url);
    request.SetMaxBodySize(LoadDll::s_maxLoadingBgBytes);
    request.Send();
    co_await request;
    // Runs for failed requests too, so the callback must check the result itself; ShowBackground
    // uses that to fall back to the package.
    result(request);
    if (request.Result() == net::RequestResult::ConnectionError) {
        engine::Log::Info(fmt::format("Get error: {0}, url: {1}", request.Error(), url));
    }
}

void LoadDllUI::ShowBackground(const net::HttpRequest& request, const std::string& textureName,
                               float screenAspect) {
    ObjectPtr<engine::AssetBundle> bundle;
    std::string name = textureName;
    if (request.Result() == net::RequestResult::Success) {
        bundle = net::BundleOf(request);
    } else {
        name = "BG_Loading_1";
        bundle =
            engine::AssetBundle::LoadFromFile(engine::Application::StreamingAssetsPath() +
                                              "/image/" + engine::persistent::LoadingBgName(1));
    }
    if (!bundle) {
        return; // logged by the bundle; the screen keeps its template picture
    }
    const ObjectPtr<engine::Texture2D> texture = bundle->LoadAsset<engine::Texture2D>(name);
    if (!texture) {
        engine::Log::Error("The background bundle has no texture \"" + name + "\".");
    }
    if (texBg && texture) {
        texBg->SetMainTexture(texture);
    }
    // False unloads the bundle but keeps the texture loaded from it, which the screen is now
    // displaying.
    bundle->Unload(false);
    if (texBg) {
        texBg->SetKeepAspectRatio(ui::AspectRatioSource::BasedOnHeight);
        // The height is fixed and the width follows the ratio. A 16:9 screen (1.78) gets 2.2222,
        // so the picture is wider than the screen; a 21:9 screen (2.33) keeps its own ratio.
        texBg->SetAspectRatio(std::max(screenAspect, kMinBackgroundAspect));
    }
}

void LoadDllUI::Reset(const std::string& msg, const std::string& tip,
                      std::optional<float> barValue) {
    if (!ui) {
        return;
    }
    ResetTexts(msg, tip);
    // A value of 0 leaves the bar and its label as they were; ShowProgressRoot is what sets the
    // bar back to zero.
    if (barValue && *barValue > 0.0f) {
        if (slider) {
            slider->SetValue(*barValue);
        }
        if (labelProgress) {
            labelProgress->SetText("loading... " + culture::PercentText(*barValue));
        }
    }
}

void LoadDllUI::ResetTexts(const std::string& msg, const std::string& tip) {
    if (messageBox) {
        // An empty message also closes a panel opened by Retry, since both use the same one; the
        // stored action is kept.
        messageBox->SetActive(!msg.empty());
    }
    if (!msg.empty() && texMessageContent) {
        texMessageContent->SetText(msg);
    }
    if (textOfProgressBar) {
        textOfProgressBar->GetGameObject().SetActive(!tip.empty());
        if (!tip.empty()) {
            textOfProgressBar->SetText(tip);
        }
    }
}

void LoadDllUI::ShowProgressRoot(bool show) {
    if (!ui) {
        return;
    }
    isLoadDll = show;
    if (sliderRoot) {
        sliderRoot->SetActive(show);
    }
    if (slider) {
        // The bar restarts from zero on hiding as well as on showing; the label keeps its last
        // text until Reset changes it.
        slider->SetValue(0.0f);
    }
}

void LoadDllUI::ShowTexBg(bool show) {
    if (texBg) {
        texBg->GetGameObject().SetActive(show);
    }
}

void LoadDllUI::HideProgressBar() {
    if (!ui) {
        return;
    }
    if (slider && slider->IsActiveAndEnabled()) {
        slider->SetEnabled(false);
    }
    if (textOfProgressBar && textOfProgressBar->IsActiveAndEnabled()) {
        textOfProgressBar->SetEnabled(false);
    }
}

void LoadDllUI::Retry(const std::string& hint, std::function<void()> confirmed) {
    if (messageBox) {
        messageBox->SetActive(true);
    }
    // Stored even if the template has no message panel.
    retryConfirmed = std::move(confirmed);
    if (texMessageContent) {
        texMessageContent->SetText(hint);
    }
}

void LoadDllUI::retryClicked(ObjectPtr<GameObject> /*button*/) {
    if (messageBox) {
        // The panel is closed before the action runs; closing it afterwards would hide a panel
        // that the action had reopened through Retry.
        messageBox->SetActive(false);
    }
    if (retryConfirmed) {
        // Copied: the action may start a new attempt that calls Retry again.
        const std::function<void()> action = retryConfirmed;
        action();
    }
}

void LoadDllUI::Hide() {
    // Guards against re-entry while the screen is being destroyed; once that is done, the empty
    // screen pointer stops a repeated call.
    if (isUIHiding) {
        return;
    }
    HideProgressBar();
    if (!ui) {
        return;
    }
    isUIHiding = true;
    // Also frees whatever the action captured. An action that is running now is unaffected,
    // because retryClicked calls a copy.
    retryConfirmed = nullptr;
    slider.Reset();
    textOfProgressBar.Reset();
    engine::Object::Destroy(ui);
    ui.Reset();
    isUIHiding = false;
    labelProgress.Reset();
    texBg.Reset();
    sliderRoot.Reset();
    messageBox.Reset();
    texMessageContent.Reset();
    isLoadDll = false;
    if (loadDll) {
        // Comes after the fields are cleared, so no widget pointer is left when the launcher goes;
        // the launcher pointer itself is dropped last because this call needs it.
        loadDll->Dispose();
    }
    loadDll.Reset();
}

std::string LoadDllUI::YooAssetUrl() {
    if (!GameConfig::UseLocalAsset()) {
        return PackageConfig::Singleton().GetFtpUrl() + "/Abs/Android/";
    }
    std::string folder = engine::PlayerPrefs::GetString("Local_AssetBundlePath", "");
    if (!io::Directory::Exists(folder)) {
        // Only logged: the URL is still built from the configured folder.
        engine::Log::Error("AsssetBundle 路径不正确，Config重新设置");
    }
    if (folder.empty() || folder.back() != '/') {
        folder += '/';
    }
    return "file://" + folder;
}
