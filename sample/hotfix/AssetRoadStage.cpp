// The asset road: the resource check (with the first-run copy out of the application package on
// a fresh persistent folder), then the bulk download when bundles are queued, shown on the
// loading screen's bar. The downloader's per-frame step is called every frame, as its user must.
#include "platform/engine/Log.h"
#include "sample/hotfix/DemoStage.h"
#include "sample/hotfix/GameCore.h"
#include "src/assets/BundleDownloader.h"

#include <fmt/format.h>
#include <string>

namespace {

using Common::BundleDownloader;
using Stage = BundleDownloader::Stage;

// Returns string literals, so the pointers stay valid in the log and failure texts built from
// them.
const char* Name(Stage stage) {
    switch (stage) {
    case Stage::Decompressing:
        return "Decompressing";
    case Stage::DecompressFinished:
        return "DecompressFinished";
    case Stage::Checking:
        return "Checking";
    case Stage::CheckSucceed:
        return "CheckSucceed";
    case Stage::CheckFailed:
        return "CheckFailed";
    case Stage::Downloading:
        return "Downloading";
    case Stage::DownloadFailed:
        return "DownloadFailed";
    case Stage::DownloadSucceed:
        return "DownloadSucceed";
    case Stage::WriteFileFailed:
        return "WriteFileFailed";
    case Stage::Retry:
        return "Retry";
    // Takes Stage::Unknow and any value without a case of its own.
    default:
        return "Unknow";
    }
}

// The check takes the first fifth of the stage's share of the bar, the download the rest.
constexpr float kCheckShare = 0.2f;

} // namespace

engine::Task AssetRoadStage(GameCore& core) {
    BundleDownloader& downloader = BundleDownloader::Singleton();
    downloader.CheckAsync();
    // Remembers the last stage logged, so each change is logged once and not every frame; a
    // starting Unknow is not logged.
    Stage shown = Stage::Unknow;
    for (;;) {
        const Stage stage = downloader.CurrentStage();
        if (stage != shown) {
            engine::Log::Info(std::string("GameCore: asset road, ") + Name(stage));
            shown = stage;
        }
        if (stage == Stage::Decompressing) {
            core.SetProgress("正在解压资源", kCheckShare * downloader.DecompressProcessPercent());
        } else if (stage == Stage::CheckSucceed) {
            // The only way on to the download part. shown stays at CheckSucceed, so the second
            // loop does not log that stage again.
            break;
        } else if (stage == Stage::CheckFailed || stage == Stage::WriteFileFailed) {
            core.Fail(
                fmt::format("asset check ended in {}: {}", Name(stage), downloader.Message()));
            // Fail only logs and sets a flag; the task must still return for GameCore to end the
            // road.
            co_return;
        } else {
            // Takes the remaining stages too, Unknow and DecompressFinished among them. Unpacking
            // and checking both map onto the same first fifth of the share.
            core.SetProgress("正在检查资源", kCheckShare * downloader.CheckingProgress());
        }
        // The wait comes before Update, and the stage is read again at the top, so every pass that
        // goes on yields a frame and then sees the step's result.
        co_await engine::NextFrame();
        downloader.Update();
    }

    if (!downloader.NeedDownload()) {
        engine::Log::Info("GameCore: asset road, every bundle is up to date");
        core.SetProgress("资源已是最新", 1.0f);
        co_return;
    }
    engine::Log::Info(
        fmt::format("GameCore: asset road, {} bytes to download", downloader.NeedDownloadBytes()));
    // Started only once the check has succeeded and found something to fetch.
    downloader.DownloadAsync();
    for (;;) {
        const Stage stage = downloader.CurrentStage();
        if (stage != shown) {
            engine::Log::Info(std::string("GameCore: asset road, ") + Name(stage));
            shown = stage;
        }
        if (stage == Stage::DownloadSucceed) {
            core.SetProgress("资源下载完成", 1.0f);
            co_return;
        }
        // Retry is not an end: it falls through to the progress line and the loop keeps waiting.
        if (stage == Stage::DownloadFailed || stage == Stage::WriteFileFailed) {
            core.Fail(
                fmt::format("asset download ended in {}: {}", Name(stage), downloader.Message()));
            co_return;
        }
        // With the download half done the fraction is 0.2 + 0.8 * 0.5 = 0.6. As the second of
        // seven stages, this puts the whole bar at 0.1 + 0.9 / 7 * 1.6, about 0.31.
        core.SetProgress(fmt::format("正在下载资源 {}/{} KB", downloader.DownloadedBytes() / 1024,
                                     downloader.NeedDownloadBytes() / 1024),
                         kCheckShare + (1.0f - kCheckShare) * downloader.DownloadingProgress());
        co_await engine::NextFrame();
        downloader.Update();
    }
}
