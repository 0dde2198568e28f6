// The asset items stage: installs the sample package hook (over the bundle loader), loads the
// localisation texts through it and logs a few lookups, shows a picture from an image asset item
// as the loading background, and opens one local bundle of the package by name.
#include "platform/engine/Log.h"
#include "platform/engine/Object.h"
#include "platform/engine/Task.h"
#include "platform/engine/assets/TextAsset.h"
#include "platform/ui/Localization.h"
#include "platform/ui/UITexture.h"
#include "sample/hotfix/DemoStage.h"
#include "sample/hotfix/GameCore.h"
#include "sample/hotfix/SamplePackageHook.h"
#include "src/assets/ImageAssetItem.h"
#include "src/assets/LoadLocalBundle.h"
#include "src/foundation/LanguageSetting.h"

#include <functional>
#include <memory>
#include <string>

namespace {

// Every wait of this stage ends with an answer that always comes: the bundle loader answers
// every ask (its reads and downloads end by their own time-outs), the hook calls every item back,
// and the localisation texts end installed or with their "not installed" line. So the stage
// sets no limit of its own, which could only cut a slow but sound answer short.
engine::Task WaitUntil(std::function<bool()> done) {
    while (!done()) {
        co_await engine::NextFrame();
    }
}

// Notes the localisation call's end without its texts installed, while it lives.
class NotInstalledWatch {
public:
    NotInstalledWatch()
        : m_id(engine::Log::Subscribe(
              [seen = m_seen](const std::string& text, const std::string&, engine::LogType) {
                  if (text.rfind("Localized text not installed", 0) == 0) {
                      *seen = true;
                  }
              })) {}
    ~NotInstalledWatch() { engine::Log::Unsubscribe(m_id); }
    NotInstalledWatch(const NotInstalledWatch&) = delete;
    NotInstalledWatch& operator=(const NotInstalledWatch&) = delete;
    std::shared_ptr<bool> Seen() const { return m_seen; }

private:
    std::shared_ptr<bool> m_seen = std::make_shared<bool>(false);
    engine::Log::SubscriptionId m_id;
};

} // namespace

engine::Task AssetItemsStage(GameCore& core) {
    // The hook: its address table first, then installed for every asset item of the game.
    auto hook = std::make_shared<SamplePackageHook>();
    auto table = std::make_shared<int>(0); // 1 loaded, -1 failed
    hook->LoadAddressTable([table](bool loaded) { *table = loaded ? 1 : -1; });
    engine::Task tableWait = WaitUntil([table] { return *table != 0; });
    co_await std::move(tableWait);
    if (*table != 1) {
        core.Fail("the sample package hook has no address table");
        co_return;
    }
    UYooAsset::YooAssetLoadAot::Single(hook);
    engine::Log::Info("GameCore: asset items, package hook installed");
    core.SetProgress("正在加载本地化文本", 0.25f);

    // The localisation texts: installed once all six have arrived.
    const NotInstalledWatch notInstalled;
    const std::shared_ptr<bool> failed = notInstalled.Seen();
    LanguageSetting::InitializeResources();
    engine::Task textsWait =
        WaitUntil([failed] { return *failed || ui::Localization::Exists("新手引导"); });
    co_await std::move(textsWait);
    if (!ui::Localization::Exists("新手引导")) {
        core.Fail("the localisation texts did not load");
        co_return;
    }
    std::string languages;
    for (const std::string& language : ui::Localization::KnownLanguages()) {
        languages += (languages.empty() ? "" : ", ") + language;
    }
    engine::Log::Info("GameCore: asset items, localisation texts in " + languages);
    for (const char* key : {"Hint", "正在检查资源是否是最新", "停服维护中稍后再试!"}) {
        engine::Log::Info(std::string("GameCore: asset items, \"") + key + "\" is \"" +
                          ui::Localization::Get(key) + "\"");
    }
    core.SetProgress(ui::Localization::Get("正在检查资源是否是最新"), 0.5f);

    // The loading background from an image asset item. Kept for the rest of the run, as the
    // screen shows it until it is hidden (the sample's road ends there).
    static Common::ImageAssetItem* background = nullptr;
    if (background == nullptr) {
        background = new Common::ImageAssetItem("Loading/", "bg_asset", true, false);
    }
    auto arrived = std::make_shared<bool>(false);
    background->Load([arrived] { *arrived = true; });
    engine::Task imageWait = WaitUntil([arrived] { return *arrived; });
    co_await std::move(imageWait);
    if (!background->TexObject) {
        core.Fail("the loading picture did not load through its asset item");
        co_return;
    }
    const auto& picture = *background->TexObject;
    if (const auto widget = engine::Object::FindObjectOfType<ui::UITexture>()) {
        widget->SetMainTexture(background->TexObject);
    }
    engine::Log::Info("GameCore: asset items, the loading screen shows " + picture.GetName() +
                      " (" + std::to_string(picture.Width()) + " x " +
                      std::to_string(picture.Height()) + ")");
    core.SetProgress("正在进入游戏", 0.75f);

    // One local bundle of the package, opened by name and kept.
    const auto welcome =
        Common::LoadLocalBundle::Singleton().LoadBundle<engine::TextAsset>("welcome", "welcome");
    if (!welcome) {
        core.Fail("the local bundle \"welcome\" did not open");
        co_return;
    }
    engine::Log::Info("GameCore: asset items, local bundle \"welcome\" says: " +
                      welcome->GetText());
    core.SetProgress("正在进入游戏", 1.0f);
}
