// The downloader's stage engine and resource check: the stage and retry count per worker id, the
// check task (version, list sizes, lists, comparison, queue), the local-asset catalog load, the
// version read and the cache clearing.
#include "platform/base/Errors.h"
#include "platform/base/StringTools.h"
#include "platform/engine/Application.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/io/File.h"
#include "platform/net/RequestWait.h"
#include "src/assets/BundleDownloader.h"
#include "src/assets/BundleLoader.h"
#include "src/assets/RequestWatch.h"
#include "src/foundation/CultureText.h"
#include "src/foundation/GameConfig.h"
#include "src/foundation/GameDefineAot.h"
#include "src/foundation/UICoroutine.h"

#include <fmt/format.h>

namespace Common {
namespace {

// Looks the text up by the enumerator's number, so the table must keep the order in which Stage
// declares its values. A number past the end gives "Unknow" instead of reading outside the array.
const char* StageName(BundleDownloader::Stage stage) {
    static constexpr const char* names[] = {
        "Decompressing", "DecompressFinished", "Checking",        "CheckSucceed",    "CheckFailed",
        "Downloading",   "DownloadFailed",     "DownloadSucceed", "WriteFileFailed", "Retry",
        "Unknow"};
    const auto index = static_cast<std::size_t>(stage);
    return index < std::size(names) ? names[index] : "Unknow";
}

double SecondsBetween(std::chrono::system_clock::time_point from,
                      std::chrono::system_clock::time_point to) {
    return std::chrono::duration<double>(to - from).count();
}

} // namespace

engine::TaskRef BundleDownloader::StartOnHost(engine::Task task) {
    return Modules::UI::UICoroutine::uiCoroutine()->StartTask(std::move(task));
}

// The configured address must come without a trailing slash, since one is added here. Both catalog
// tasks catch an exception from this call and report it as a failed check.
std::string BundleDownloader::RootUrl() {
    return GameConfig::FtpUrl() + "/AssetBundle/Android/";
}

// Id 0 stands for the downloader as a whole; ids above 0 are single download workers. While id 0
// has no entry, as just after EtorCheck clears the map, the answer is Checking.
BundleDownloader::Stage BundleDownloader::CurrentStage() const {
    const auto found = m_threadStages.find(0);
    return found == m_threadStages.end() ? Stage::Checking : found->second;
}

void BundleDownloader::SetDownloadedBytes(std::uint64_t bytes) {
    m_downloadedBytes = bytes;
    if (m_needDownloadBytes != 0) {
        m_downloadingProgress =
            static_cast<float>(m_downloadedBytes) / static_cast<float>(m_needDownloadBytes);
    }
}

// Records a stage and also drives the retries: a CheckFailed or DownloadFailed that still has
// attempts left is turned into Retry, and the work is started again from inside this call.
// WriteFileFailed is recorded as it is and restarts nothing.
void BundleDownloader::SetState(Stage stage, std::int32_t threadId, std::string_view urlView,
                                std::string_view msgView, std::uint64_t totalBytes,
                                std::uint64_t downloadedBytes) {
    // Copies: a restart below may change what the views point into.
    const std::string url(urlView);
    const std::string msg(msgView);
    m_threadStages[threadId] = stage;
    if (stage == Stage::CheckFailed || stage == Stage::DownloadFailed) {
        // Failures are counted per id. With a limit of 3, say, failures 1 to 3 each restart the
        // work and the fourth leaves the failed stage in place.
        std::int32_t& count = m_retryCount[threadId];
        ++count;
        bool exhausted = count > MaxRetryCount;
        // The restart counter is raised on the left of the ||, so it counts even when the count of
        // id 0 is already used up.
        if (stage == Stage::CheckFailed) {
            // Successful requests inside a check clear the count of id 0, so the chain of checks
            // keeps its own count: a check failing late every time still stops.
            exhausted = ++m_checkRestarts > MaxRetryCount || exhausted;
        }
        if (exhausted) {
            count = 0;
            if (stage == Stage::CheckFailed)
                m_checkRestarts = 0;
        } else {
            m_threadStages[threadId] = Stage::Retry;
            if (stage == Stage::CheckFailed) {
                StartCheck();
            } else {
                OpenDownloadThread(threadId);
            }
        }
    }
    // One worker out of attempts is enough to fail the download as a whole, which CurrentStage
    // reads from id 0. A worker being retried was moved to Retry above.
    if (threadId > 0 && m_threadStages[threadId] == Stage::DownloadFailed) {
        m_threadStages[0] = Stage::DownloadFailed;
        engine::Log::Info("All download thread failed.");
    }
    m_message = msg;
    m_needDownloadBytes = totalBytes;
    m_downloadedBytes = downloadedBytes;
    if (totalBytes != 0) {
        m_downloadingProgress =
            static_cast<float>(downloadedBytes) / static_cast<float>(totalBytes);
    }
    const auto retry = m_retryCount.find(threadId);
    engine::Log::Info(fmt::format(
        "Thread id: {0}, stage: {1}, message: {2}, totalBytes: {3}, downloadedBytes: {4}, "
        "url:{5}, Rectry count: {6}, ",
        threadId, StageName(m_threadStages[threadId]), base::ForLog(m_message), m_needDownloadBytes,
        m_downloadedBytes, base::ForLog(url), retry == m_retryCount.end() ? 0 : retry->second));
}

// Only a run of failures uses up the attempts: one finished request sets the count back to 0.
// m_checkRestarts is left alone, because a check makes several requests that may succeed before a
// later one fails.
void BundleDownloader::OnWWWSucceed(std::int32_t threadId) {
    m_retryCount[threadId] = 0;
}

// When this returns, SetState may already have started a new check, so the calling coroutine must
// end at once and leave the shared lists alone.
void BundleDownloader::FailCheck(std::string_view url, std::string_view error) {
    SetState(Stage::CheckFailed, 0, url, error, 0, 0);
}

// Resets the progress and the download bookkeeping, but not m_bundles or m_dicBundles: the next
// check can still compare against the lists in memory.
void BundleDownloader::Clean() {
    m_downloadingProgress = 0.0f;
    m_checkingProgress = 0.0f;
    m_downloadingThreads.reset();
    m_bundleDownloaded.clear();
}

void BundleDownloader::CheckAsync(DownloadStyle style) {
    m_downloadStyle = style;
    CheckAsync();
}

// The entry for a check asked for from outside. Restarts made by SetState go to StartCheck
// instead; going through here would clear their count, and a check failing late each time would
// never stop.
void BundleDownloader::CheckAsync() {
    m_checkRestarts = 0;
    StartCheck();
}

void BundleDownloader::StartCheck() {
    if (GameDefineAot::AssetLoadFromLocal) {
        StartOnHost(LoadStreamingAssetsCatalog());
        return;
    }
    StartOnHost(EtorCheck());
    Clean();
}

// Runs as one coroutine over many frames: first-run copy if needed, version, choice of lists, list
// sizes, the lists themselves, then the download queue and the catalog writes. A failure records a
// stage and ends this run; a restarted check is a new coroutine that begins again from the top.
engine::Task BundleDownloader::EtorCheck() {
    m_threadStages.clear();
    if (NeedDecompress()) {
        co_await EtorDecompress();
        // EtorDecompress reports only through the stage of id 0. A failed copy leaves
        // WriteFileFailed there, so the check stops without a retry.
        if (CurrentStage() != Stage::DecompressFinished)
            co_return;
    }
    SetState(Stage::Checking, 0, {}, {}, 0, 0);
    const auto start = std::chrono::system_clock::now();

    std::string root;
    try {
        root = RootUrl();
    } catch (const std::exception& e) {
        FailCheck(VersionName, e.what());
        co_return;
    }

    // The version: the query keeps caches from answering an old one.
    const std::string versionUrl = root + VersionName + "?" + culture::LocalDateTimeText();
    engine::Log::Info("Downloading version, url: " + versionUrl);
    {
        net::HttpRequest request = net::HttpRequest::Get(culture::EscapeSpaces(versionUrl));
        request.SetMaxBodySize(MaxVersionBytes);
        request.Send();
        co_await WaitWatched(request);
        if (request.Result() != net::RequestResult::Success) {
            FailCheck(versionUrl, request.Error());
            co_return;
        }
        std::string text = request.Text();
        if (text.empty()) {
            FailCheck(versionUrl, "Nothing in version");
            co_return;
        }
        // Empty parts do not count: "1.2.3" has three, while "1.2" and "1..2" have two and fail
        // the check.
        if (base::SplitNonEmpty(text, '.').size() < 3) {
            FailCheck(versionUrl, "The server version has fewer than three parts: \"" +
                                      base::ForLog(text, 256) + "\"");
            co_return;
        }
        m_versionContent = std::move(text);
        OnWWWSucceed(0);
    }

    // Which lists to fetch.
    std::array<bool, 3> listNeedDownload{true, true, true};
    // Dropping the lists in memory makes the comparison below use the stored ones as its old side.
    // All three flags stay true, so the local version is not consulted.
    if (m_downloadStyle == DownloadStyle::ForceCheckAndDownloadAll) {
        for (std::size_t i = 0; i < 3; ++i) {
            m_bundles[i].reset();
            m_dicBundles[i].reset();
        }
    } else if (StoredListsIncomplete()) {
        // Lists written for a version whose download never finished: the version stored beside
        // them is older than they are, so every list is fetched and compared again.
        engine::Log::Info("Stored lists unfinished: every list is fetched");
    } else {
        net::UrlLoader local(BundleLoader::GetAssetBundlePersistUrl(VersionName));
        co_await local;
        std::string localVersion;
        if (local.Error().empty()) {
            localVersion = local.Text();
        } else {
            engine::Log::Info("Get local version failed: " + local.Error());
        }
        if (localVersion.size() > MaxVersionBytes)
            localVersion.clear();
        listNeedDownload = CompareVersion(*m_versionContent, localVersion);
    }

    // The stored lists of the parts that did not change. One missing or damaged counts as
    // changed: its server list is fetched and compared again.
    std::array<std::optional<std::string>, 3> stored;
    std::array<bool, 3> storedUnsound{};
    for (std::size_t i = 0; i < 3; ++i) {
        // On leaving this loop each part has a list to fetch, a list in memory or a sound stored
        // text. The dereference of stored[i] further down depends on that.
        if (listNeedDownload[i] || m_bundles[i])
            continue;
        if (!StoredListTooLarge(i)) {
            net::UrlLoader loader(BundleLoader::GetAssetBundlePersistUrl(ListFileNames[i]));
            co_await loader;
            stored[i] = StoredListRead(i, loader);
        }
        if (!stored[i]) {
            listNeedDownload[i] = true;
            storedUnsound[i] = true;
        }
    }

    // The list sizes, for the progress fraction.
    std::uint64_t listinfoTotalSize = 0;
    int listsToFetch = 0;
    for (std::size_t i = 0; i < 3; ++i)
        listsToFetch += listNeedDownload[i] ? 1 : 0;
    if (listsToFetch > 0) {
        const std::string url = root + ListInfoName;
        engine::Log::Info("Downloading listinfo.dat, url: " + url);
        net::HttpRequest request = net::HttpRequest::Get(url);
        request.SetMaxBodySize(MaxVersionBytes);
        request.Send();
        co_await WaitWatched(request);
        if (request.Result() != net::RequestResult::Success) {
            FailCheck(url, request.Error());
            co_return;
        }
        try {
            listinfoTotalSize = OnDowloadedListInfo(request.Text(), listNeedDownload);
        } catch (const std::exception& e) {
            FailCheck(url, e.what());
            co_return;
        }
        OnWWWSucceed(0);
    }

    const BundleMap downloadedBundles = ReadDownloadedBundleFile();
    std::uint64_t listinfoDownloadedSize = 0;
    int listsFetched = 0;
    // A total of 0 (sizes missing or unparsable) shows the fraction of lists fetched instead.
    auto showProgress = [&](std::uint64_t inFlight) {
        // Lists already finished plus the bytes of the current one: 1000 done and 500 in flight of
        // 4000 give 0.375. Without a total, one of two lists fetched gives 0.5.
        m_checkingProgress =
            listinfoTotalSize != 0
                ? static_cast<float>(listinfoDownloadedSize + inFlight) /
                      static_cast<float>(listinfoTotalSize)
                : static_cast<float>(listsFetched) / static_cast<float>(std::max(1, listsToFetch));
    };

    for (std::size_t i = 0; i < 3; ++i) {
        const std::string& name = ListFileNames[i];
        if (!listNeedDownload[i]) {
            if (m_bundles[i])
                continue; // what is in memory stands
            BundleMap map;
            BundleList list = ReadLocalListFile(*stored[i], &map, downloadedBundles);
            // Names are checked before the list is stored in a member, since they are later turned
            // into file paths. A list with one refused name fails the check.
            if (std::string refused = FindUnsafeName(list, name); !refused.empty()) {
                FailCheck(name, refused);
                co_return;
            }
            m_bundles[i] = std::move(list);
            m_dicBundles[i] = std::move(map);
            continue;
        }

        const std::string url = root + name;
        engine::Log::Info("Download list file, url: " + url);
        net::HttpRequest request = net::HttpRequest::Get(url);
        request.SetTimeout(60);
        request.SetMaxBodySize(MaxListBytes);
        request.Send();
        RequestWatch watch(static_cast<float>(TimeOut));
        while (!request.IsDone()) {
            if (watch.Step(request, engine::Time::DeltaTime()) == RequestWatch::Verdict::Failed) {
                FailCheck("Time out, " + url, request.Error());
                co_return;
            }
            showProgress(watch.Received());
            co_await engine::NextFrame();
        }
        if (request.Result() != net::RequestResult::Success) {
            FailCheck(url, request.Error());
            co_return;
        }
        listinfoDownloadedSize += request.DownloadedBytes();
        ++listsFetched;
        showProgress(0);
        const std::string fetched = request.Text();
        OnWWWSucceed(0);

        // The list as this process knows it is truer than the file (it holds what was fetched
        // since); otherwise the stored list, when it reads soundly (one found unsound above is
        // not read again: nothing has written it since).
        std::string persistedText;
        if (m_bundles[i]) {
            BuildListText(*m_bundles[i], persistedText);
        } else if (!storedUnsound[i] && !StoredListTooLarge(i)) {
            net::UrlLoader loader(BundleLoader::GetAssetBundlePersistUrl(name));
            co_await loader;
            persistedText = StoredListRead(i, loader).value_or(std::string());
        }
        BundleMap map;
        BundleList list;
        try {
            list = MarkBundles(fetched, persistedText, map, downloadedBundles);
        } catch (const std::exception& e) {
            FailCheck(url, e.what());
            co_return;
        }
        if (std::string refused = FindUnsafeName(list, name); !refused.empty()) {
            FailCheck(url, refused);
            co_return;
        }
        engine::Log::Info(fmt::format("list file: {0}, count: {1}", name, list.size()));
        // List and name map are replaced together, and only after parsing and the name check have
        // passed. If a later list fails, this one stays and the restarted check compares against
        // it, unless the forced style drops it first.
        m_bundles[i] = std::move(list);
        m_dicBundles[i] = std::move(map);
    }

    // The queue and the byte total are rebuilt from all three lists, including those not fetched
    // this time, so bundles still marked as waiting are picked up again. Each optional holds a
    // list by now.
    m_bundle2Download.clear();
    m_needDownloadBytes = 0;
    for (std::size_t i = 0; i < 3; ++i) {
        for (const Item& item : *m_bundles[i]) {
            if (item->State == BundleState::Removed) {
                m_removedBundles.push_back(item->Name);
            } else if (item->NeedDownload()) {
                m_needDownloadBytes += static_cast<std::uint64_t>(item->Length);
                m_bundle2Download.push_back(item);
            }
        }
    }
    CatalogWriter::Ticket lists;
    try {
        // Lists of a version not stored yet: unfinished until WriteVersion follows them.
        lists = WriteAllListFile({}, false);
    } catch (const std::exception& e) {
        SetState(Stage::WriteFileFailed, 0, "list file", e.what(), 0, 0);
        co_return;
    }
    co_await CatalogWriter::WaitFor(lists);
    SettleFullListWrite();
    if (std::string error = CatalogWriter::ErrorOf(lists); !error.empty()) {
        SetState(Stage::WriteFileFailed, 0, "list file", error, 0, 0);
        co_return;
    }
    // The stored version moves on here only when nothing is left to fetch. With bundles waiting,
    // the lists on disk stay marked unfinished, and a check after an interrupted download fetches
    // every list again.
    if (!m_bundle2Download.empty()) {
        m_checkRestarts = 0;
        SetState(Stage::CheckSucceed, 0, {}, "Check finished.", m_needDownloadBytes, 0);
    } else {
        CatalogWriter::Ticket version = WriteVersion();
        co_await CatalogWriter::WaitFor(version);
        if (std::string error = CatalogWriter::ErrorOf(version); error.empty()) {
            m_checkRestarts = 0;
            SetState(Stage::CheckSucceed, 0, {}, "Check finished.", m_needDownloadBytes, 0);
        } else {
            // Goes through CheckFailed, not WriteFileFailed, so a version that could not be
            // written leads to a restart while attempts remain.
            SetState(Stage::CheckFailed, 0, {}, error, m_needDownloadBytes, 0);
        }
    }
    const auto end = std::chrono::system_clock::now();
    engine::Log::Info(
        fmt::format("Check version, start time: {0}, end time: {1}, total seconds: {2}",
                    culture::LocalDateTimeText(start), culture::LocalDateTimeText(end),
                    SecondsBetween(start, end)));
}

// Returns when the request is done or the watch gives it up, and does not say which. The request
// is taken by value while callers read the result from their own object, so this relies on copies
// sharing one transfer.
engine::Task BundleDownloader::WaitWatched(net::HttpRequest request) {
    RequestWatch watch(static_cast<float>(TimeOut));
    while (!request.IsDone()) {
        if (watch.Step(request, engine::Time::DeltaTime()) == RequestWatch::Verdict::Failed)
            co_return;
        co_await engine::NextFrame();
    }
}

// Takes the three lists as they are from RootUrl(), with no comparison against stored ones.
// FailCheck leads back here through StartCheck while attempts remain, starting again from the
// first list.
engine::Task BundleDownloader::LoadStreamingAssetsCatalog() {
    std::string root;
    try {
        root = RootUrl();
    } catch (const std::exception& e) {
        FailCheck(VersionName, e.what());
        co_return;
    }
    for (std::size_t i = 0; i < 3; ++i) {
        const std::string& name = ListFileNames[i];
        const std::string url = root + name;
        engine::Log::Info("Download list file, url: " + url);
        net::UrlLoader loader(url);
        co_await loader;
        std::string error = loader.Error();
        BundleMap map;
        BundleList list;
        if (error.empty()) {
            list = ReadStreamAssetListFile(loader.Text(), &map);
            error = FindUnsafeName(list, name);
        }
        if (!error.empty()) {
            engine::Log::Info(fmt::format("Get persist list failed: {0}, file: {1}", error, name));
            // Without every list the catalog is not there: the load has failed, whichever list.
            FailCheck(url, error);
            co_return;
        }
        m_bundles[i] = std::move(list);
        m_dicBundles[i] = std::move(map);
        // The last list can only be reached when the earlier ones loaded, so success is reported
        // once. No bundle is fetched in this mode, hence DownloadSucceed straight away.
        if (i == 2) {
            SetState(Stage::DownloadSucceed, 0, VersionName, "Download succeed!",
                     m_needDownloadBytes, m_downloadedBytes);
        }
    }
}

namespace {

// The callback is a by-value parameter so that it lives in the coroutine's frame; a reference
// could dangle once the load suspends. An unreadable version is passed to it as "1.1.1", not as an
// error.
engine::Task ReadVersionTask(std::function<void(const std::string&)> callback) {
    net::UrlLoader loader(BundleLoader::GetAssetBundlePath(BundleDownloader::VersionName));
    co_await loader;
    callback(loader.Error().empty() ? loader.Text() : std::string("1.1.1"));
}

} // namespace

void BundleDownloader::ReadLocalVersion(std::function<void(const std::string&)> callback) {
    if (!callback)
        return;
    StartOnHost(ReadVersionTask(std::move(callback)));
}

void BundleDownloader::ClearAssetBundleCache() {
    // Comes first, so that no coroutine resumes on the lists reset below. It ends every task on
    // the shared UI host, not just those of the downloader.
    Modules::UI::UICoroutine::uiCoroutine()->StopAllTasks();
    BundleDownloader& self = Singleton();
    // Writes still queued would put files back into the folder about to go.
    self.m_copyGeneration.fetch_add(1);
    self.m_catalogWriter.DropPending();
    // What this process knew of the catalog went with the folder: the next check starts from
    // what is on disk (the first-run copy), not from lists that no longer describe it.
    for (std::size_t i = 0; i < 3; ++i) {
        self.m_bundles[i].reset();
        self.m_dicBundles[i].reset();
    }
    self.m_bundleDownloaded.clear();
    self.m_fullListWrite.reset();
    self.m_versionContent.reset();
    self.m_bundle2Download.clear();
    self.m_removedBundles.clear();
    self.m_listCheck = ListCheck{};
    // The whole persistent data folder goes, not just the bundles. With version.dat gone too, the
    // next check starts with the first-run copy through NeedDecompress.
    const std::string& folder = engine::Application::PersistentDataPath();
    if (io::Directory::Exists(folder))
        io::Directory::DeleteRecursive(folder);
}

} // namespace Common
