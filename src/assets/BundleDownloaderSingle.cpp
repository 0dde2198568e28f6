// The on-demand download: one job per asked bundle path, queued until the per-frame step starts
// it (at most MaxDownloadThreadsCount running), which fetches the bundle, writes it into the
// persistent copy, books it as present and tells every callback gathered on the job.
#include "platform/base/Errors.h"
#include "platform/base/StringTools.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/net/HttpRequest.h"
#include "src/assets/BundleDownloader.h"
#include "src/assets/BundleLoader.h"
#include "src/assets/RequestWatch.h"

#include <algorithm>
#include <fmt/format.h>

namespace Common {

class BundleDownloader::ToDownloadBundle {
public:
    ToDownloadBundle(std::string path, FinishedCallback callback)
        : m_path(std::move(path)), m_url(GetUrl(m_path)),
          m_bundleObj(Singleton().GetBundleObj(m_path)) {
        AddFinishHandler(std::move(callback));
        std::string why;
        if (!IsSafeBundleName(m_url.substr(m_url.size() - Trimmed(m_path).size()), why))
            m_refused = "Refused bundle path: \"" + m_path + "\" (" + why + ")";
    }

    const std::string& Path() const noexcept { return m_path; }
    const std::string& Url() const noexcept { return m_url; }
    const Item& BundleObj() const noexcept { return m_bundleObj; }
    // Why the path is never requested (it would leave the bundle folder), or empty.
    const std::string& Refused() const noexcept { return m_refused; }
    bool Reported() const noexcept { return m_reported; }

    // A missing callback adds nothing.
    void AddFinishHandler(FinishedCallback callback) {
        if (callback)
            FinishedHandler.push_back(std::move(callback));
    }

    void StartDownload(const Job& self) { StartOnHost(EtorSingleDownload(self)); }

    // The resource server's address of path: its leading "/" removed, lower-cased.
    static std::string GetUrl(std::string_view path) {
        if (path.empty())
            throw engine::ArgumentNullException("path");
        return RootUrl() + base::ToLowerAscii(Trimmed(path));
    }

    void OnSucceed(const Job& self) {
        m_reported = true;
        engine::Log::Info(fmt::format("Download {0} succeed", m_url));
        Singleton().OnSingleABDownloadFinished(true, self);
        Notify(true, {});
    }

    void OnFailed(const Job& self, const std::string& error) {
        m_reported = true;
        engine::Log::Info(fmt::format("Download {0} failed, error: {1}", m_url, error));
        Singleton().OnSingleABDownloadFinished(false, self);
        Notify(false, error);
    }

private:
    static std::string_view Trimmed(std::string_view path) {
        while (!path.empty() && path.front() == '/')
            path.remove_prefix(1);
        return path;
    }

    void Notify(bool succeed, const std::string& error) {
        // Moved out first: a callback asking for the same path again starts a new job.
        std::vector<FinishedCallback> handlers = std::move(FinishedHandler);
        FinishedHandler.clear();
        for (const FinishedCallback& handler : handlers)
            handler(succeed, error);
    }

    std::string m_path;
    std::vector<FinishedCallback> FinishedHandler; // called in the order added
    std::string m_url;
    Item m_bundleObj; // the list entry of the bundle, or none when no list holds it
    std::string m_refused;
    bool m_reported = false;
};

void BundleDownloader::DownloadSingleAB(const std::string& path, FinishedCallback callback) {
    engine::Log::Info(fmt::format("Start download: {0}", path));
    for (const Job& queued : m_toDownloadSingleBundles) {
        if (queued->Path() == path) {
            queued->AddFinishHandler(std::move(callback));
            return;
        }
    }
    m_toDownloadSingleBundles.push_back(
        std::make_shared<ToDownloadBundle>(path, std::move(callback)));
}

bool BundleDownloader::SingleABNeedDownload(const std::string& path) {
    for (const Job& queued : m_toDownloadSingleBundles) {
        if (queued->Path() == path)
            return true;
    }
    const Item item = GetBundleObj(path);
    return item && item->State == BundleState::DownloadWhenUse;
}

void BundleDownloader::Update() {
    if (!m_stoppedSingleBundles.empty()) {
        std::vector<Job> stopped = std::move(m_stoppedSingleBundles);
        m_stoppedSingleBundles.clear();
        for (const Job& job : stopped)
            job->OnFailed(job, "Download stopped");
    }
    if (!m_toDownloadSingleBundles.empty() &&
        static_cast<std::int32_t>(m_downloadingSingleBundles.size()) < MaxDownloadThreadsCount) {
        Job job = m_toDownloadSingleBundles.front();
        m_toDownloadSingleBundles.erase(m_toDownloadSingleBundles.begin());
        // Running before its first step: a download that ends in that step still leaves the
        // running list.
        m_downloadingSingleBundles.push_back(job);
        job->StartDownload(job);
    }
}

BundleDownloader::Item BundleDownloader::GetBundleObj(const std::string& path) const {
    for (const auto& map : m_dicBundles) {
        if (!map)
            continue;
        if (const auto found = map->find(path); found != map->end())
            return found->second;
    }
    return nullptr;
}

void BundleDownloader::OnSingleABDownloadFinished(bool succeed, const Job& job) {
    auto& running = m_downloadingSingleBundles;
    running.erase(std::remove(running.begin(), running.end(), job), running.end());
    if (!succeed || !job->BundleObj())
        return;
    BookDownloaded(job->BundleObj(), {});
}

void BundleDownloader::OnSingleDownloadStopped(const Job& job) {
    auto& running = m_downloadingSingleBundles;
    running.erase(std::remove(running.begin(), running.end(), job), running.end());
    m_stoppedSingleBundles.push_back(job);
}

namespace {

// Tells the downloader of a job whose task ends (stopped with its host) before it reported.
template <class JobPtr, class OnStopped> struct ReportIfStopped {
    JobPtr job;
    OnStopped onStopped;
    ~ReportIfStopped() {
        if (!job->Reported())
            onStopped(job);
    }
};

} // namespace

engine::Task BundleDownloader::EtorSingleDownload(Job job) {
    auto onStopped = [](const Job& stopped) {
        Singleton().OnSingleDownloadStopped(stopped);
    };
    const ReportIfStopped<Job, decltype(onStopped)> guard{job, onStopped};
    if (!job->Refused().empty()) {
        job->OnFailed(job, job->Refused());
        co_return;
    }
    std::int32_t timeout = 1;
    if (job->BundleObj()) {
        timeout = std::max<std::int32_t>(60, job->BundleObj()->Length /
                                                 std::max<std::int32_t>(1, AllowMinSpeed));
    } else {
        engine::Log::Error("bundle is null url:" + job->Url());
    }
    net::HttpRequest request = net::HttpRequest::Get(job->Url());
    request.SetTimeout(timeout);
    request.Send();
    RequestWatch watch(static_cast<float>(TimeOut), static_cast<float>(timeout + 30));
    while (!request.IsDone()) {
        const RequestWatch::Verdict verdict = watch.Step(request, engine::Time::DeltaTime());
        if (verdict == RequestWatch::Verdict::TimedOut) {
            job->OnFailed(job, "Manual timeout");
            co_return;
        }
        if (verdict == RequestWatch::Verdict::Failed) {
            job->OnFailed(job, "Time out, " + request.Error());
            co_return;
        }
        co_await engine::NextFrame();
    }
    if (request.Result() != net::RequestResult::Success) {
        job->OnFailed(job, request.Error());
    } else if (!job->BundleObj()) {
        // No list names it, so there is nowhere to book it.
        job->OnFailed(job, "bundle is null url:" + job->Url());
    } else {
        CatalogWriter::Ticket written = Singleton().WriteFetchedBundle(
            BundleLoader::GetAssetBundlePersistPath(job->BundleObj()->Name), request.Data());
        co_await CatalogWriter::WaitFor(written);
        if (std::string error = CatalogWriter::ErrorOf(written); error.empty()) {
            job->OnSucceed(job);
        } else {
            job->OnFailed(job, error);
        }
    }
}

} // namespace Common
