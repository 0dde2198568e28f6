/*
 * Takes the game from launch to its running core. Start shows the launcher screen, whose callback
 * fetches the update information; HandleReply reads the load type and versions from it; then the
 * code bundle is opened from the package or downloaded and verified, its code image loaded and the
 * core prefab instantiated. The steps share the component's fields, so HandleReply must fill
 * resLoadType, the versions and dLLUrl before a download starts. The loading background is
 * refreshed alongside, and the start does not wait for it. A failed code download or verification
 * leads to a retry panel that starts DownloadWebDll again.
 */
#include "src/launcher/LoadDll.h"

#include "platform/base/StringTools.h"
#include "platform/engine/Application.h"
#include "platform/engine/Log.h"
#include "platform/engine/PersistentNames.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/engine/Time.h"
#include "platform/engine/assets/Resources.h"
#include "platform/engine/assets/TextAsset.h"
#include "platform/engine/serial/Instantiate.h"
#include "platform/io/File.h"
#include "platform/io/ZipArchive.h"
#include "platform/net/AssetRequests.h"
#include "platform/net/BundleCache.h"
#include "platform/net/HttpRequest.h"
#include "platform/net/RequestWait.h"
#include "platform/runtime/CodeImage.h"
#include "platform/ui/Localization.h"
#include "src/assets/BundleLoader.h"
#include "src/assets/BundleSignature.h"
#include "src/foundation/CultureText.h"
#include "src/foundation/GameConfig.h"
#include "src/foundation/LanguageSetting.h"
#include "src/foundation/PackageConfig.h"
#include "src/launcher/LoadDllUI.h"
#include "src/launcher/UI_SystemMessageBoxWnd.h"
#include "src/launcher/UpdateInfoReply.h"

#include <fmt/format.h>
#include <vector>

using engine::ObjectPtr;

namespace {

constexpr const char* kRetryText =
    "网络出现问题，资源服务器无法连接，请确认网络后重试。是否重新连接？";
constexpr const char* kCheckingTip = "正在检查资源是否是最新";

std::string Lookup(const char* key) {
    return ui::Localization::Get(key);
}

// The total size that the entries of a zip archive record, or nothing for bytes that are no
// archive (an error page is stored as it came).
std::optional<std::uint64_t> RecordedInflatedSize(const io::Bytes& bytes) {
    try {
        const auto archive = io::ZipArchive::OpenMemory(bytes, "background", "asset bundle");
        std::uint64_t total = 0;
        for (std::size_t i = 0; i < archive->Entries().size(); ++i) {
            const std::uint64_t size = archive->EntrySize(i);
            // Stops at the maximum instead of wrapping: with total at UINT64_MAX - 10 and an entry
            // of 20, a plain sum would come out as 9 and pass the caller's size limit.
            total = total > UINT64_MAX - size ? UINT64_MAX : total + size;
        }
        return total;
    } catch (const engine::IOException&) {
        return std::nullopt;
    }
}

// The build channel's row of the server table.
PackageInfo& CurrentRow() {
    // Callers get the shared row itself and write to it: the asset path, the raw reply and the
    // version folder are kept there for later readers.
    PackageInfo* row = PackageConfig::Singleton().GetPackageInfo();
    if (!row) {
        throw engine::NullReferenceException(PackageConfig::NoRowMessage());
    }
    return *row;
}

} // namespace

void LoadDll::Start() {
    engine::Log::Info(engine::Application::EyeTextureDesc().ToString());
    LanguageSetting::SetDefaultLanguage();
    showDllProgress = false;
    const ObjectPtr<engine::GameObject> camera = engine::GameObject::Find("UI Root/Camera");
    // The screen and the request can outlive this component, so the callbacks hold a handle and
    // test it before each use. The number that the screen passes is the background index, carried
    // through to DownloadLoadingBgFromFtp.
    const ObjectPtr<LoadDll> self(this);
    LoadDllUI::Show(self, ObjectPtr<engine::Transform>(&camera->GetTransform()), [self](int a) {
        if (self) {
            self->StartTask(self->GetUpdateInfo([self, a] {
                if (self) {
                    self->RunContinuation(a);
                }
            }));
        }
    });
}

void LoadDll::RunContinuation(int bgIndex) {
    // Valid only after HandleReply has set resLoadType. A local start skips the background refresh
    // as well as the code download.
    if (resLoadType == ResLoadType::Local) {
        LoadLocalDll();
    } else {
        OnGetUpdateInfoFinished(bgIndex);
    }
}

// The continuation is run by HandleReply, and only for a reply that was read completely. After a
// failed request this task just logs and ends, and the continuation is not called.
engine::Task LoadDll::GetUpdateInfo(std::function<void()> continuation) {
    PackageInfo& row = CurrentRow();
    const std::string billServer = GetBillServer();
    if (!billServer.empty()) {
        // The override stays in the shared row, not just in this request's address.
        row.assetPath = billServer;
    }
    // The time makes the address change from one second to the next, so an HTTP cache on the way
    // does not answer with an older reply. The log shows the address as built; only the request
    // gets the form with escaped spaces.
    const std::string url = row.TxtFtpServer() + row.assetPath + "?" + culture::LocalDateTimeText();
    engine::Log::Info("Get update info, url: " + url);

    net::HttpRequest request = net::HttpRequest::Get(culture::EscapeSpaces(url));
    request.SetTimeout(TimeOut);
    request.SetMaxBodySize(s_maxUpdateInfoBytes);
    request.Send();
    co_await request;

    if (request.Error().empty()) {
        if (!HandleReply(request.Text(), continuation)) {
            co_return;
        }
    } else {
        engine::Log::Info("Get update info failed, error: " + base::ForLog(request.Error()));
    }
    if (request.Result() == net::RequestResult::ProtocolError ||
        request.Result() == net::RequestResult::ConnectionError) {
        engine::Log::Info(
            fmt::format("Get error: {0}, url: {1}", base::ForLog(request.Error()), url));
    }
}

// Returns false only when the maintenance box was shown. True does not mean success: it also comes
// back for a reply that could not be read, in which case the continuation has not run.
bool LoadDll::HandleReply(const std::string& reply, const std::function<void()>& continuation) {
    engine::Log::Info("Get update info succeed, text: " + base::ForLog(reply));
    PackageInfo& row = CurrentRow();
    // Kept before any parsing, so the row holds the raw reply even when it is a maintenance notice
    // or unreadable.
    row.ftpPackageInfo = reply;
    try {
        if (launcher::IsMaintenance(reply)) {
            UI_SystemMessageBoxWnd::Show(Lookup("提示"), Lookup("停服维护中稍后再试!"), nullptr,
                                         nullptr);
            return false;
        }
        const launcher::UpdateInfoReply parsed = launcher::ParseUpdateInfoReply(reply);
        row.versionDay = parsed.folder;
        resLoadType = static_cast<ResLoadType>(parsed.resLoadType);

        // An empty role list matches nobody, whatever account is stored; the console then opens
        // only for the Debug load type.
        const bool consoleMatch =
            !parsed.roleIds.empty() &&
            launcher::MatchesStoredAccount(parsed.roleIds,
                                           engine::PlayerPrefs::GetString("Accounts", ""));
        launcher::ApplyBgVersions(parsed.bgVersion, bgVersionIndex);
        dllVersionIndex = launcher::ParseVersion(parsed.commonVersion);

        if (consoleMatch || resLoadType == ResLoadType::Debug) {
            const ObjectPtr<engine::Prefab> console =
                engine::Resources::Load<engine::Prefab>(kLogConsoleTemplate);
            if (console) {
                engine::Instantiate(console);
            } else {
                // A missing console is only logged; the start goes on without it.
                engine::Log::Error(std::string("The log console template \"") +
                                   kLogConsoleTemplate + "\" is missing from the resources.");
            }
        }
        // Must come before the continuation, as DownloadWebDll reads the address built here.
        RootUrl();
    } catch (const engine::Exception& error) {
        // A reply the launcher cannot read ends the start-up here, as a failed request does.
        engine::Log::Error(std::string("Update information not usable: ") +
                           base::ForLog(error.what()));
        return true;
    }
    // Called outside the try block, so an exception from the next steps is not logged as unusable
    // update information.
    continuation();
    return true;
}

void LoadDll::RootUrl() {
    dLLUrl = fmt::format("{0}/Abs/{1}/common", GameConfig::FtpUrl(), "Android");
}

void LoadDll::OnGetUpdateInfoFinished(int bgIndex) {
    // The two tasks run side by side, and neither looks at the other's outcome.
    StartTask(DownloadWebDll());
    StartTask(DownloadLoadingBgFromFtp(bgIndex));
}

void LoadDll::LoadLocalDll() {
    dllAB =
        engine::AssetBundle::LoadFromFile(engine::Application::StreamingAssetsPath() + "/common");
    // The bundle ships inside the package, so `false` skips the signature check that downloaded
    // bundles go through. A bundle that did not open is reported by startFromDllAB.
    StartTask(startFromDllAB(dllAB, false));
}

engine::Task LoadDll::DownloadWebDll() {
    // Only the Web type asks for a given version, which lets the bundle cache answer; the other
    // types that get here request the plain address.
    net::HttpRequest request = resLoadType == ResLoadType::Web
                                   ? net::GetAssetBundle(dLLUrl, dllVersionIndex)
                                   : net::GetAssetBundle(dLLUrl);
    float stallTime = 0.0f;
    float lastProgress = 0.0f;
    request.SetTimeout(kCodeDownloadTimeOut);
    request.SetMaxBodySize(s_maxCodeBundleBytes);
    request.Send();
    // A request that could not even be started has already failed at this point. It is logged
    // here, and the code below then leads to the retry panel.
    if (request.Result() != net::RequestResult::InProgress &&
        request.Result() != net::RequestResult::Success) {
        engine::Log::Error("PostRequest111 ERROR(" + dLLUrl +
                           "): " + base::ForLog(request.Error()));
    }

    while (!request.IsDone()) {
        const float p = request.DownloadProgress();
        // The stall clock measures the time since progress last changed, not the whole download: a
        // slow download that keeps moving is left alone, while one stuck at 0.4 is aborted once
        // the frame times add up to more than the limit.
        if (p != lastProgress) {
            lastProgress = p;
            stallTime = 0.0f;
        } else {
            stallTime += engine::Time::DeltaTime();
            if (stallTime > kCodeDownloadStallLimit) {
                request.Abort();
            }
        }
        // The bar opens only for a value strictly between 0 and 1, so a read that jumps straight
        // from 0 to 1, such as one answered from the cache, does not flash it.
        if (!showDllProgress && p > 0.0f && p < 1.0f) {
            showDllProgress = true;
            LoadDllUI::ShowProgressRoot(true);
        }
        ExchangeProgress(p);
        co_await engine::NextFrame();
    }
    if (showDllProgress) {
        // The loop ends without showing the last value, so the bar is brought up to date once
        // more.
        ExchangeProgress(request.DownloadProgress());
    }

    if (request.Result() == net::RequestResult::Success) {
        dllAB = net::BundleOf(request);
        co_await startFromDllAB(dllAB, true);
        co_return;
    }
    // The retry panel alone does not say what went wrong; the log line does.
    engine::Log::Info("Code bundle download failed, url: " + dLLUrl +
                      ", error: " + base::ForLog(request.Error()));
    OfferDownloadRetry();
}

// Clears away every trace of a bundle that failed its check, then offers the retry. `Unload(true)`
// also destroys whatever was loaded from the bundle.
void LoadDll::RefuseCodeBundle(ObjectPtr<engine::AssetBundle> bundle, const std::string& why) {
    engine::Log::Error("Code bundle " + dLLUrl + " failed verification: " + base::ForLog(why));
    if (bundle) {
        bundle->Unload(true);
    }
    // Cleared only while it still names the refused bundle, so another one put there meanwhile is
    // left alone.
    if (dllAB == bundle) {
        dllAB.Reset();
    }
    try {
        // Without this, a retry at the same version would be answered with the refused bytes.
        net::BundleCache::Default().Drop(dLLUrl);
    } catch (const engine::Exception& error) {
        // The next attempt may then be answered from the cache again and refused again, but the
        // player must still be able to try: the retry panel follows whatever the cache does.
        engine::Log::Error("The refused code bundle could not be dropped from the bundle cache: " +
                           std::string(error.what()));
    }
    OfferDownloadRetry();
}

void LoadDll::OfferDownloadRetry() {
    const ObjectPtr<LoadDll> self(this);
    LoadDllUI::Retry(Lookup(kRetryText), [self] {
        if (self) {
            // A retry is a completely new task, with its own request and a stall clock at zero.
            self->StartTask(self->DownloadWebDll());
        }
    });
}

void LoadDll::ExchangeProgress(float progress) {
    // The code download fills only the first tenth of the bar: half done shows as 0.05, complete
    // as 0.1.
    LoadDllUI::Reset("", Lookup(kCheckingTip), progress * 0.1f);
}

engine::Task LoadDll::startFromDllAB(ObjectPtr<engine::AssetBundle> bundle, bool downloaded) {
    if (!bundle) {
        engine::Log::Error("The code bundle did not open; the game cannot start.");
        co_return;
    }
    for (const std::string& name : bundle->GetAllAssetNames()) {
        engine::Log::Info("==name==>" + base::ForLog(name));
    }
    if (downloaded) {
        // Hashing a large bundle takes a while: it runs on an I/O thread while frames go on.
        const Common::PendingVerification check =
            Common::PendingVerification::Start(*bundle, GameConfig::CodeSigningKey());
        auto verified = engine::WaitUntil([check] { return check.IsDone(); });
        co_await verified;
        // This must stay ahead of the LoadAsset calls below: nothing is loaded from a downloaded
        // bundle, and none of its code runs, until the signature has been verified.
        if (!check.Verified()) {
            RefuseCodeBundle(bundle, check.Reason());
            co_return;
        }
        if (!bundle) {
            co_return; // unloaded while it was checked
        }
    }

    const ObjectPtr<engine::TextAsset> image =
        bundle->LoadAsset<engine::TextAsset>("HotFix.dll.bytes");
    if (!image) {
        engine::Log::Error("The code bundle has no \"HotFix.dll.bytes\".");
        co_return;
    }
    // An image stays loaded for the process; a later start with the same image (a launcher made
    // again after Hide) uses it as it is, as its types are registered already.
    const std::string imageName = "HotFix.dll@" + Common::Sha256Hex(image->GetBytes());
    try {
        bool loaded = false;
        for (const runtime::CodeImage* known : runtime::CodeImage::Loaded()) {
            loaded = loaded || known->Name() == imageName;
        }
        if (!loaded) {
            runtime::CodeImage::Load(image->GetBytes(), imageName);
        }
    } catch (const engine::Exception& error) {
        engine::Log::Error(std::string("The game logic did not load: ") + error.what());
        co_return;
    }
    // Comes after the code image, because the prefab's components can be of types that the image
    // registers.
    const ObjectPtr<engine::Prefab> core = bundle->LoadAsset<engine::Prefab>("GameCore.prefab");
    if (!core) {
        engine::Log::Error("The code bundle has no \"GameCore.prefab\".");
        co_return;
    }
    engine::Instantiate(core);
}

std::string LoadDll::GetBillServer() {
    if (!GameConfig::OpenBrevSDK()) {
        // Empty means no override: GetUpdateInfo then keeps the row's own asset path.
        return {};
    }
    return GetSDKBillServer();
}

std::string LoadDll::GetSDKBillServer() {
    // The plugin object is created on the first call and kept for later ones.
    if (!_plugin) {
        _plugin.emplace(GameConfig::AndroidJavaObjectName);
    }
    return _plugin->CallStatic<std::string>(GameConfig::Fun_GetBillServer);
}

// The version file lists one version per background, separated by commas, and bgIndex counts from
// 1. With "3,5,1" in the file and bgIndex 2, the entry compared is "5": if the reply also said 5,
// nothing is fetched; if it said 6, the background is downloaded and the file becomes "3,6,1".
engine::Task LoadDll::DownloadLoadingBgFromFtp(int bgIndex) {
    const std::string file = Common::BundleLoader::GetAssetBundlePersistPath(
        std::string(engine::persistent::kBgVersionFile));
    // Used when there is no version file yet. The comparison is then skipped, so the background is
    // fetched even if its announced version is 0.
    std::vector<std::string> parts = {"0", "0", "0"};
    const std::size_t a = static_cast<std::size_t>(bgIndex);
    if (io::File::Exists(file)) {
        try {
            const std::string text = io::File::ReadAllText(file, s_maxBgVersionBytes);
            const std::vector<std::string_view> read = base::SplitNonEmpty(text, ',');
            parts.assign(read.begin(), read.end());
        } catch (const engine::Exception&) {
            // A version file that cannot be read, or is over the size limit, ends the refresh and
            // leaves the stored background as it is.
            co_return;
        }
        if (parts.size() >= a && parts[a - 1] == std::to_string(bgVersionIndex[a - 1])) {
            co_return;
        }
    }

    const std::string url = LoadDllUI::YooAssetUrl() + engine::persistent::LoadingBgName(bgIndex);
    net::HttpRequest request = net::HttpRequest::Get(url);
    request.SetMaxBodySize(s_maxLoadingBgBytes);
    request.Send();
    co_await request;

    if (request.Result() == net::RequestResult::ConnectionError) {
        engine::Log::Error(
            fmt::format("Get error: {0}, url: {1}", base::ForLog(request.Error()), url));
        co_return;
    }
    // Every later start opens what is stored here: a bundle that would inflate past the bound is
    // not kept (nor its version, so a later start asks again).
    if (const std::optional<std::uint64_t> inflated = RecordedInflatedSize(request.Data());
        inflated && *inflated > engine::AssetBundle::MaxInflatedBytes()) {
        engine::Log::Error(fmt::format(
            "The loading background {0} is not kept: its entries inflate to {1} bytes, more "
            "than the {2} allowed",
            url, *inflated, engine::AssetBundle::MaxInflatedBytes()));
        co_return;
    }
    try {
        // The folder first: on a first start the persistent folder may not exist yet, and the
        // background file goes into it too.
        const std::string folder = io::ParentFolder(file);
        if (!folder.empty() && !io::Directory::Exists(folder)) {
            io::Directory::Create(folder);
        }
        // Whole-file replacements: a reader never sees half a file, and whatever stands at the
        // path (even a FIFO) is replaced rather than opened.
        io::File::WriteAllBytesAtomic(LoadDllUI::PersistLoadingBgPath(), request.Data());
        // The version is recorded after the background itself. If writing the image throws, the
        // old version stays in the file and a later start fetches the background again.
        if (parts.size() >= a) {
            parts[a - 1] = std::to_string(bgVersionIndex[a - 1]);
        }
        io::File::WriteAllTextAtomic(file, base::Join(parts, ","));
    } catch (const engine::Exception&) {
        // The refresh is a convenience for a later start; the start-up does not depend on it.
    }
}

void LoadDll::Dispose() {
    if (dllAB) {
        // `false` releases the bundle but keeps the assets already loaded from it, which the
        // running game core still uses.
        dllAB->Unload(false);
    }
    dllAB.Reset();
    // Ends downloads and checks still under way, so that none of them goes on working with a
    // component about to be destroyed.
    StopAllTasks();
    engine::Object::Destroy(ObjectPtr<engine::Object>(this));
}
