// The bulk download: up to MaxDownloadThreadsCount workers take queued bundles one at a time,
// fetch each from the resource server, write it into the persistent copy and book it in the
// journal. A failed attempt gives its bytes back, requeues the bundle and stops its worker, which
// the stage engine restarts under the same id while its retries last.
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/net/HttpRequest.h"
#include "src/assets/BundleDownloader.h"
#include "src/assets/BundleLoader.h"
#include "src/assets/RequestWatch.h"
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
    m_lastWriteFailure.reset();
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

void BundleDownloader::RollBack(const Item& item, std::uint64_t temp, bool first) {
    SetDownloadedBytes(m_downloadedBytes - std::min(temp, m_downloadedBytes));
    if (first) {
        m_bundle2Download.push_front(item);
    } else {
        m_bundle2Download.push_back(item);
    }
}

void BundleDownloader::ForgetWorker(std::int32_t threadId) {
    if (m_downloadingThreads)
        std::erase(*m_downloadingThreads, threadId);
}

BundleDownloader::Item BundleDownloader::TakeQueued() {
    while (!m_bundle2Download.empty()) {
        Item next = std::move(m_bundle2Download.front());
        m_bundle2Download.pop_front();
        if (next->NeedDownload())
            return next;
    }
    return nullptr;
}

void BundleDownloader::SettleWrites(std::int32_t threadId, std::vector<PendingWrite>& pending,
                                    std::optional<WriteFailure>& failure) {
    std::erase_if(pending, [&](PendingWrite& write) {
        if (!CatalogWriter::IsDone(write.ticket))
            return false;
        if (std::string error = CatalogWriter::ErrorOf(write.ticket); !error.empty()) {
            RollBack(write.item, write.bytes);
            if (!failure)
                failure = WriteFailure{std::move(error), write.item->Name, write.ticket->refused};
        } else {
            OnWWWSucceed(threadId);
            // Nobody waits for the journal: a failure is only logged and the download goes on.
            BookDownloaded(write.item, "Write list file failed, error: ");
        }
        return true;
    });
}

engine::Task BundleDownloader::EtorDownload(std::int32_t threadId) {
    const LiveWorker alive(m_liveWorkers);
    SetState(Stage::Downloading, threadId, {}, {}, m_needDownloadBytes, m_downloadedBytes);
    const std::string root = RootUrl();
    // Bundles received and being written on the I/O pool; the worker fetches the next one
    // meanwhile (holding at most MaxUnwrittenBundles) and books each when its write has landed.
    std::vector<PendingWrite> pending;
    std::optional<WriteFailure> failure;
    const auto held = static_cast<std::size_t>(std::max<std::int32_t>(1, MaxUnwrittenBundles));
    auto anyLanded = [&pending] {
        return std::any_of(pending.begin(), pending.end(), [](const PendingWrite& write) {
            return CatalogWriter::IsDone(write.ticket);
        });
    };

    for (;;) {
        while (!failure) {
            SettleWrites(threadId, pending, failure);
            if (failure)
                break;
            if (pending.size() >= held) {
                auto room = engine::WaitUntil(anyLanded);
                co_await room;
                continue;
            }
            Item item = TakeQueued();
            if (!item)
                break;

            std::int32_t timeout = item->Length / std::max<std::int32_t>(1, AllowMinSpeed);
            if (timeout <= 60)
                timeout = 60;
            net::HttpRequest request = net::HttpRequest::Get(root + item->Name);
            request.SetTimeout(timeout);
            request.Send();
            RequestWatch watch(static_cast<float>(TimeOut), static_cast<float>(timeout + 30));
            std::uint64_t temp = 0;
            auto count = [&](std::uint64_t received) {
                if (received > temp) {
                    SetDownloadedBytes(m_downloadedBytes + (received - temp));
                    temp = received;
                }
            };
            auto failAttempt = [&](std::string error) {
                RollBack(item, temp);
                failure = WriteFailure{std::move(error), item->Name, true};
            };

            for (;;) {
                SettleWrites(threadId, pending, failure);
                if (failure) {
                    // An earlier bundle failed: this worker stops, its request with it. That
                    // bundle was not at fault, so it goes back first, ahead of the failed one.
                    request.Abort();
                    count(request.DownloadedBytes());
                    RollBack(item, temp, true);
                    break;
                }
                if (request.IsDone()) {
                    count(request.DownloadedBytes());
                    if (request.Result() != net::RequestResult::Success) {
                        failAttempt(request.Error());
                    } else {
                        pending.push_back(
                            {item, temp,
                             WriteFetchedBundle(BundleLoader::GetAssetBundlePersistPath(item->Name),
                                                request.Data())});
                    }
                    break; // the next bundle, in this same step
                }
                const RequestWatch::Verdict verdict =
                    watch.Step(request, engine::Time::DeltaTime());
                if (verdict == RequestWatch::Verdict::TimedOut) {
                    failAttempt("Manual timeout");
                    break;
                }
                if (verdict == RequestWatch::Verdict::Failed) {
                    failAttempt("Time out, " + request.Error());
                    break;
                }
                count(watch.Received());
                if (watch.StalledNow()) { // fails at a later step
                    engine::Log::Info(
                        fmt::format("Aborted: {0}, thread id: {1}", item->Name, threadId));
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
            SettleWrites(threadId, pending, failure);
        }
        // Meanwhile another worker may have given a bundle back: it is this one's to fetch.
        if (failure || m_bundle2Download.empty())
            break;
    }

    if (failure && failure->retried) {
        // A failed attempt: restarted inside SetState while the restarts last. The id stays
        // registered until now, so no new worker takes its place while its writes land.
        ForgetWorker(threadId);
        SetState(Stage::DownloadFailed, threadId, failure->name, failure->error,
                 m_needDownloadBytes, m_downloadedBytes);
        co_return;
    }
    if (failure) {
        ForgetWorker(threadId);
        m_lastWriteFailure = failure;
        SetState(Stage::WriteFileFailed, threadId, failure->name, failure->error,
                 m_needDownloadBytes, m_downloadedBytes);
        // Not restarted: when no other worker is left, the downloader as a whole has stopped
        // and says so.
        if (m_liveWorkers == 1) {
            SetState(Stage::WriteFileFailed, 0, failure->name, failure->error, m_needDownloadBytes,
                     m_downloadedBytes);
        }
        co_return;
    }

    // The queue is empty. The worker that finds every bundle written ends the download; the
    // others (bundles still being fetched elsewhere) end without a word, unless this is the last
    // worker and a write failure stopped the one that held the rest.
    if (!AllBundleDownloadedComplete()) {
        const Stage stage = CurrentStage();
        if (m_liveWorkers == 1 && m_lastWriteFailure && stage != Stage::DownloadFailed &&
            stage != Stage::WriteFileFailed) {
            SetState(Stage::WriteFileFailed, 0, m_lastWriteFailure->name, m_lastWriteFailure->error,
                     m_needDownloadBytes, m_downloadedBytes);
        }
        co_return;
    }
    CatalogWriter::Ticket lists = WriteAllListFile();
    co_await CatalogWriter::WaitFor(lists);
    SettleFullListWrite();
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
