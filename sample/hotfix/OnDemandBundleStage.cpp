// The on-demand bundle stage: loads one bundle that the server lists as fetched when used
// through the bundle loader, so that it is downloaded on demand first, takes its text asset,
// and releases it. The downloader's per-frame step runs every frame of the stage, as its user
// must (the loader's runs in GameCore's Update).
#include "platform/engine/Log.h"
#include "platform/engine/Task.h"
#include "platform/engine/assets/TextAsset.h"
#include "sample/hotfix/DemoStage.h"
#include "sample/hotfix/GameCore.h"
#include "src/assets/BundleDownloader.h"
#include "src/assets/BundleLoader.h"

#include <memory>
#include <string>
#include <utility>

namespace {

// The last of the sample's art bundles: new on the server and fetched when used.
constexpr const char* kBundle = "art/tex_149";
constexpr const char* kAsset = "tex_149";

struct Answer {
    bool arrived = false;
    std::shared_ptr<Common::AssetRequest> request;
};

} // namespace

engine::Task OnDemandBundleStage(GameCore& core) {
    Common::BundleDownloader& downloader = Common::BundleDownloader::Singleton();
    Common::BundleLoader& loader = Common::BundleLoader::Singleton();
    engine::Log::Info(std::string("GameCore: on-demand bundle ") + kBundle + ", to download: " +
                      (downloader.SingleABNeedDownload(kBundle) ? "yes" : "no"));
    core.SetProgress("正在下载资源", 0.0f);

    auto answer = std::make_shared<Answer>();
    loader.LoadAssetBundle(
        kBundle,
        [answer](const std::shared_ptr<Common::AssetRequest>& request) {
            answer->arrived = true;
            answer->request = request;
        },
        true, false);
    // The loader always answers: its downloads end by their own time-outs (a stalled answer is
    // aborted and retried), so the stage waits for that answer and sets no limit of its own.
    while (!answer->arrived) {
        co_await engine::NextFrame();
        downloader.Update();
    }
    if (!answer->request) {
        core.Fail(std::string("the on-demand bundle ") + kBundle + " did not load");
        co_return;
    }
    const auto text = answer->request->Load<engine::TextAsset>(kAsset);
    const std::string content = text ? text->GetText() : std::string();
    engine::Log::Info(std::string("GameCore: on-demand bundle ") + kBundle + " loaded, " + kAsset +
                      " says: " + content.substr(0, content.find('\n')));
    loader.DeleteAssetBundle(std::exchange(answer->request, nullptr));
    engine::Log::Info(std::string("GameCore: on-demand bundle ") + kBundle + " released, " +
                      (loader.Find(kBundle) ? "still held" : "unloaded"));
    core.SetProgress("正在下载资源", 1.0f);
}
