// The bulk download: up to MaxDownloadThreadsCount workers take queued bundles one at a time,
// fetch each from the resource server, write it into the persistent copy and book it in the
// journal. A failed attempt gives its bytes back, requeues the bundle and stops its worker, which
// the stage engine restarts under the same id while its retries last.
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/net/HttpRequest.h"
#include "src/assets/BundleDownloader.h"
#include "src/assets/BundleLoader.h"
#include "src/foundation/CultureText.h"

#include <algorithm>
#include <fmt/format.h>

namespace Common {
namespace {

// Counts a worker task as alive for as long as its frame exists (a stopped task included).
struct LiveWorker {
    explicit LiveWorker(std::int32_t& count) : count(count) { ++count; }
    ~LiveWorker() { --count; }
    LiveWorker(const LiveWorker&) = delete;
    LiveWorker& operator=(const LiveWorker&) = delete;
    std::int32_t& count;
};

} // namespace

bool BundleDownloader::DownloadAsync() {
    if (m_bundle2Download.empty())
        return false;
    m_threadStages.clear();
    m_retryCount.clear();
    SetState(Stage::Downloading, 0, {}, {}, m_needDownloadBytes, m_downloadedBytes);
    if (!m_downloadingThreads) {
        m_startDownloadTime = std::chrono::system_clock::now();
        m_downloadingThreads.emplace();
        m_maxThreadID = 1;
    }
    const auto open = static_cast<std::int32_t>(MaxDownloadThreadsCount) -
                      static_cast<std::int32_t>(m_downloadingThreads->size());
    for (std::int32_t i = 0; i < open; ++i)
        OpenDownloadThread(m_maxThreadID++);
    return true;
}

void BundleDownloader::OpenDownloadThread(std::int32_t threadId) {
    if (!m_downloadingThreads)
        m_downloadingThreads.emplace();
    auto& ids = *m_downloadingThreads;
    if (std::find(ids.begin(), ids.end(), threadId) == ids.end())
        ids.push_back(threadId);
    StartOnHost(EtorDownload(threadId));
}

bool BundleDownloader::AllBundleDownloadedComplete() const {
    for (const auto& list : m_bundles) {
        if (!list)
            continue;
        for (const Item& item : *list) {
            if (item->NeedDownload())
                return false;
        }
    }
    return true;
}

void BundleDownloader::OnDownloadedComplete() {
    SetState(Stage::DownloadSucceed, 0, VersionName, "Download succeed!", m_needDownloadBytes,
             m_downloadedBytes);
}

void BundleDownloader::RollBack(std::int32_t threadId, const Item& item, std::uint64_t temp) {
    SetDownloadedBytes(m_downloadedBytes - std::min(temp, m_downloadedBytes));
    m_bundle2Download.push_back(item);
    if (m_downloadingThreads) {
        auto& ids = *m_downloadingThreads;
        ids.erase(std::remove(ids.begin(), ids.end(), threadId), ids.end());
    }
}

std::string BundleDownloader::SettleWrites(std::int32_t threadId,
                                           std::vector<PendingWrite>& pending,
                                           std::string& failedName) {
    std::string firstError;
    std::erase_if(pending, [&](PendingWrite& write) {
        if (!CatalogWriter::IsDone(write.ticket))
            return false;
        if (std::string error = CatalogWriter::ErrorOf(write.ticket); !error.empty()) {
            RollBack(threadId, write.item, write.bytes);
            if (firstError.empty()) {
                firstError = std::move(error);
                failedName = write.item->Name;
            }
        } else {
            OnWWWSucceed(threadId);
            // Nobody waits for the journal: a failure is only logged and the download goes on.
            BookDownloaded(write.item, "Write list file failed, error: ");
        }
        return true;
    });
    return firstError;
}

engine::Task BundleDownloader::EtorDownload(std::int32_t threadId) {
    const LiveWorker alive(m_liveWorkers);
    SetState(Stage::Downloading, threadId, {}, {}, m_needDownloadBytes, m_downloadedBytes);
    const std::string root = RootUrl();
    // Bundles received and being written on the I/O pool; the worker fetches the next one
    // meanwhile and books each when its write has landed.
    std::vector<PendingWrite> pending;
    std::string writeError;
    std::optional<std::string> downloadError; // a failed attempt of `failedName`
    std::string failedName;

    while (writeError.empty() && !downloadError) {
        Item item;
        while (!m_bundle2Download.empty()) {
            Item next = std::move(m_bundle2Download.front());
            m_bundle2Download.pop_front();
            if (next->NeedDownload()) {
                item = std::move(next);
                break;
            }
        }
        if (!item)
            break;

        std::int32_t timeout = item->Length / std::max<std::int32_t>(1, AllowMinSpeed);
        if (timeout <= 60)
            timeout = 60;
        net::HttpRequest request = net::HttpRequest::Get(root + item->Name);
        request.SetTimeout(timeout);
        request.Send();
        float timer = static_cast<float>(timeout + 30);
        float blockTimer = static_cast<float>(TimeOut);
        std::uint64_t temp = 0;
        auto count = [&](std::uint64_t received) {
            if (received > temp) {
                SetDownloadedBytes(m_downloadedBytes + (received - temp));
                temp = received;
            }
        };

        for (;;) {
            writeError = SettleWrites(threadId, pending, failedName);
            if (!writeError.empty()) {
                // A bundle could not be written: this worker stops, its request with it.
                request.Abort();
                count(request.DownloadedBytes());
                RollBack(threadId, item, temp);
                break;
            }
            if (request.IsDone()) {
                count(request.DownloadedBytes());
                if (request.Result() != net::RequestResult::Success) {
                    RollBack(threadId, item, temp);
                    failedName = item->Name;
                    downloadError = request.Error();
                    break;
                }
                pending.push_back(
                    {item, temp,
                     WriteBytesAsync(BundleLoader::GetAssetBundlePersistPath(item->Name),
                                     request.Data())});
                break; // the next bundle, in this same step
            }
            if (timer < 0.0f) {
                request.Abort();
                RollBack(threadId, item, temp);
                failedName = item->Name;
                downloadError = "Manual timeout";
                break;
            }
            timer -= engine::Time::DeltaTime();
            if (!request.Error().empty()) {
                RollBack(threadId, item, temp);
                failedName = item->Name;
                downloadError = "Time out, " + request.Error();
                break;
            }
            const std::uint64_t received = request.DownloadedBytes();
            if (received != temp) {
                count(received);
                blockTimer = static_cast<float>(TimeOut);
            } else if (blockTimer < 0.0f) {
                request.Abort(); // fails at the next step
                engine::Log::Info(
                    fmt::format("Aborted: {0}, thread id: {1}", item->Name, threadId));
                blockTimer = static_cast<float>(TimeOut);
            } else {
                blockTimer -= engine::Time::DeltaTime();
            }
            co_await engine::NextFrame();
        }
    }

    // Every write of this worker lands (and is booked) before it reports or ends.
    if (!pending.empty()) {
        auto landed = engine::WaitUntil([&pending] {
            return std::all_of(pending.begin(), pending.end(), [](const PendingWrite& write) {
                return CatalogWriter::IsDone(write.ticket);
            });
        });
        co_await landed;
        std::string name;
        if (std::string error = SettleWrites(threadId, pending, name); writeError.empty()) {
            writeError = std::move(error);
            failedName = std::move(name);
        }
    }
    if (writeError.empty() && downloadError) {
        // Restarted inside SetState while the restarts last.
        SetState(Stage::DownloadFailed, threadId, failedName, *downloadError, m_needDownloadBytes,
                 m_downloadedBytes);
        co_return;
    }
    if (!writeError.empty()) {
        SetState(Stage::WriteFileFailed, threadId, failedName, writeError, m_needDownloadBytes,
                 m_downloadedBytes);
        // Not restarted: when no other worker is left, the downloader as a whole has stopped
        // and says so.
        if (m_liveWorkers == 1) {
            SetState(Stage::WriteFileFailed, 0, failedName, writeError, m_needDownloadBytes,
                     m_downloadedBytes);
        }
        co_return;
    }

    // The queue is empty. The worker that finds every bundle written ends the download; the
    // others (bundles still being fetched elsewhere) end without a word.
    if (!AllBundleDownloadedComplete())
        co_return;
    CatalogWriter::Ticket lists = WriteAllListFile();
    co_await CatalogWriter::WaitFor(lists);
    if (std::string error = CatalogWriter::ErrorOf(lists); !error.empty()) {
        SetState(Stage::WriteFileFailed, 0, "list file", error, 0, 0);
        co_return;
    }
    CatalogWriter::Ticket version = WriteVersion();
    co_await CatalogWriter::WaitFor(version);
    if (std::string error = CatalogWriter::ErrorOf(version); error.empty()) {
        OnDownloadedComplete();
    } else {
        SetState(Stage::WriteFileFailed, 0, VersionName, error, m_needDownloadBytes,
                 m_downloadedBytes);
    }
    const auto end = std::chrono::system_clock::now();
    engine::Log::Info(fmt::format(
        "All download finished, start time: {0}, end time: {1}, total seconds: {2}, total size: "
        "{3} KB",
        culture::LocalDateTimeText(m_startDownloadTime), culture::LocalDateTimeText(end),
        std::chrono::duration<double>(end - m_startDownloadTime).count(),
        static_cast<float>(m_needDownloadBytes) / 1024.0f));
}

} // namespace Common
