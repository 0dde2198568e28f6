#include "platform/net/HttpClient.h"

#include "platform/base/Errors.h"
#include "platform/base/StringTools.h"
#include "platform/io/File.h"
#include "platform/io/StreamingAssets.h"
#include "platform/net/ErrorText.h"
#include "platform/net/HttpRequest.h"
#include "platform/net/Mailbox.h"
#include "platform/net/NetworkThread.h"
#include "platform/net/PlayerPump.h"
#include "platform/net/RequestCore.h"

#include <algorithm>
#include <curl/curl.h>
#include <limits>
#include <string_view>

namespace net {
namespace detail {

bool IsAnswered(const RequestCore& core) {
    switch (core.end) {
    case WorkerEnd::Transfer:
        return core.curlCode == CURLE_OK && core.status < 400;
    case WorkerEnd::Local:
        return core.localError.empty();
    case WorkerEnd::Released:
        break;
    }
    return false;
}

void PrepareIfAnswered(RequestCore& core) {
    if (!IsAnswered(core) || !core.handler->PreparesOffMainThread())
        return;
    try {
        core.prepared = core.handler->Prepare();
    } catch (const std::exception&) {
        core.prepared = false;
    }
}

} // namespace detail

namespace {

using detail::Phase;
using detail::RequestCore;
using detail::WorkerEnd;

enum class Scheme { Http, File, Jar, Other };

// The process's client, once made; compared, never made, by other clients.
const HttpClient* s_shared = nullptr;

Scheme SchemeOf(std::string_view url) {
    if (base::StartsWithIgnoreCase(url, "http://") || base::StartsWithIgnoreCase(url, "https://"))
        return Scheme::Http;
    if (base::StartsWithIgnoreCase(url, "file://"))
        return Scheme::File;
    if (base::StartsWithIgnoreCase(url, "jar:file://"))
        return Scheme::Jar;
    return Scheme::Other;
}

void CurlGlobalInit() {
    // Once per process, before the first handle; never cleaned up, as other users of libcurl in
    // the process may still run at exit.
    static const CURLcode init = curl_global_init(CURL_GLOBAL_DEFAULT);
    if (init != CURLE_OK)
        throw engine::InvalidOperationException(std::string("libcurl initialisation failed: ") +
                                                curl_easy_strerror(init));
}

void MarkDone(RequestCore& core, RequestResult result, std::string_view error) {
    core.phase = Phase::Done;
    core.result = result;
    core.error.assign(error);
    core.handler->Complete(result == RequestResult::Success);
}

// A complete, successful answer: the handler makes its content, which may still fail.
void MarkAnswered(RequestCore& core) {
    if (core.prepared && core.handler->Process())
        MarkDone(core, RequestResult::Success, {});
    else
        MarkDone(core, RequestResult::DataProcessingError, core.handler->Error());
}

// On an I/O pool thread: the whole local file goes to the handler, which may then prepare it.
void ReadLocal(RequestCore& core, const std::string& source, bool jar) {
    core.end = WorkerEnd::Local;
    io::Bytes data;
    try {
        // The body bound holds as for a download: a local file past it is refused unread.
        if (core.maxBodySize == 0) {
            data = jar ? io::ReadJarUrl(source) : io::File::ReadAllBytes(source);
        } else if (jar) {
            data = io::ReadJarUrl(source, core.maxBodySize);
        } else {
            data = io::File::ReadAllBytes(
                source, static_cast<std::size_t>(std::min<std::uint64_t>(
                            core.maxBodySize, std::numeric_limits<std::size_t>::max())));
        }
    } catch (const std::exception& e) {
        core.localError = e.what();
        return;
    }
    if (core.abandoned.load(std::memory_order_relaxed))
        return;
    // Published when the request is adopted: a local answer goes from nothing to done at once.
    const auto size = static_cast<std::int64_t>(data.size());
    core.localSize = static_cast<std::uint64_t>(size);
    core.handler->Begin(size);
    core.begun = true;
    if (!core.handler->ReceiveWhole(std::move(data))) {
        core.localError = core.handler->Error();
        return;
    }
    detail::PrepareIfAnswered(core);
}

} // namespace

HttpClient::HttpClient() : HttpClient(io::IoPool::Shared()) {}

HttpClient::HttpClient(io::IoPool& pool)
    : m_pool(pool), m_mailbox(std::make_shared<detail::Mailbox>()) {
    CurlGlobalInit();
    m_network = std::make_shared<detail::NetworkThread>(m_pool, m_mailbox);
    m_active.reserve(64);
    m_handedBack.reserve(64);
}

HttpClient::~HttpClient() {
    // Every worker first, so that no handler call can follow; then what they handed back, and
    // whatever is still in flight ends as aborted.
    m_network.reset();
    m_mailbox->WaitForPoolJobs();
    m_mailbox->TakeAll(m_handedBack);
    for (auto& core : m_handedBack) {
        core->handlerHome = true;
        if (core->phase == Phase::Done)
            core->handler->Complete(false); // aborted while its worker still had it
    }
    m_handedBack.clear();
    while (!m_active.empty()) {
        auto core = m_active.back();
        core->handlerHome = true;
        core->aborted = true;
        Detach(*core);
        MarkDone(*core, RequestResult::ConnectionError, errors::kAborted);
    }
    // Aborted requests whose worker was stopped before it could hand them back.
    for (auto& core : m_aborting) {
        if (!core->handlerHome) {
            core->handlerHome = true;
            core->handler->Complete(false);
        }
    }
}

HttpClient& HttpClient::Shared() {
    static HttpClient client;
    s_shared = &client;
    return client;
}

void HttpClient::Start(const std::shared_ptr<RequestCore>& core) {
    // A request on the shared client must make progress in a running player's frames.
    if (this == s_shared)
        AttachToCurrentPlayer();
    core->phase = Phase::Running;
    core->client = this;
    core->disposer = m_network;
    core->activeIndex = m_active.size();
    m_active.push_back(core);
    const Scheme scheme = SchemeOf(core->url);
    if (scheme != Scheme::Other) {
        if (auto cached = core->handler->CachedAnswer()) {
            StartLocal(core, std::move(*cached), false);
            return;
        }
    }
    switch (scheme) {
    case Scheme::Http:
        StartTransfer(core);
        break;
    case Scheme::File:
        // Paths are taken as written: the system builds them by joining texts, not by escaping
        // them, so there is no percent-decoding.
        StartLocal(core, core->url.substr(std::string_view("file://").size()), false);
        break;
    case Scheme::Jar:
        StartLocal(core, core->url, true);
        break;
    case Scheme::Other:
        FailAtStart(*core, core->url.find("://") == std::string::npos
                               ? errors::kMalformedUrl
                               : errors::kUnsupportedProtocol);
        break;
    }
}

void HttpClient::FailAtStart(RequestCore& core, std::string_view error) {
    Detach(core);
    MarkDone(core, RequestResult::ConnectionError, error);
}

void HttpClient::StartLocal(const std::shared_ptr<RequestCore>& core, std::string source,
                            bool jar) {
    core->handlerHome = false;
    m_mailbox->BeginPoolJob();
    try {
        m_pool.Submit([core, mailbox = m_mailbox, source = std::move(source), jar]() mutable {
            ReadLocal(*core, source, jar);
            mailbox->PostFromPool(std::move(core));
        });
    } catch (const engine::InvalidOperationException& e) {
        m_mailbox->CancelPoolJob();
        core->handlerHome = true;
        FailAtStart(*core, e.what());
    }
}

void HttpClient::StartTransfer(const std::shared_ptr<RequestCore>& core) {
    // From here the network thread owns the request and its handler; it also sets up the
    // transfer, which keeps that cost off the frame.
    core->handlerHome = false;
    core->onNetwork = true;
    m_network->Add(core);
}

void HttpClient::Pump() {
    m_mailbox->TakeAll(m_handedBack);
    if (m_handedBack.empty())
        return;
    for (auto& core : m_handedBack)
        Adopt(*core);
    // Drops the workers' references; a request nobody holds any more goes away here.
    m_handedBack.clear();
}

void HttpClient::Adopt(RequestCore& core) {
    core.handlerHome = true;
    if (core.phase == Phase::Done) {
        // Aborted while its worker had it: the handler learns of it now that it is back.
        auto it = std::find_if(m_aborting.begin(), m_aborting.end(),
                               [&](const auto& held) { return held.get() == &core; });
        if (it != m_aborting.end()) {
            *it = std::move(m_aborting.back());
            m_aborting.pop_back();
        }
        core.handler->Complete(false);
        return;
    }
    if (core.phase != Phase::Running || core.client != this)
        return;
    Detach(core);
    if (core.end == WorkerEnd::Local) {
        if (!core.localError.empty()) {
            MarkDone(core, RequestResult::ConnectionError, core.localError);
            return;
        }
        core.expectedLength.store(static_cast<std::int64_t>(core.localSize),
                                  std::memory_order_relaxed);
        core.received.store(core.localSize, std::memory_order_relaxed);
        MarkAnswered(core);
        return;
    }
    const auto code = static_cast<CURLcode>(core.curlCode);
    core.responseCode = core.status;
    if (code == CURLE_WRITE_ERROR) {
        MarkDone(core, RequestResult::ConnectionError,
                 core.limitError.empty() ? core.handler->Error() : core.limitError);
    } else if (code == CURLE_FAILED_INIT) {
        MarkDone(core, RequestResult::ConnectionError, "Cannot start the request");
    } else if (code != CURLE_OK) {
        MarkDone(core, RequestResult::ConnectionError, TransferErrorText(code));
    } else if (core.status >= 400) {
        MarkDone(core, RequestResult::ProtocolError, HttpErrorText(core.status, core.reason));
    } else {
        MarkAnswered(core);
    }
}

void HttpClient::Abort(RequestCore& core) {
    if (core.phase != Phase::Running || core.client != this)
        return;
    auto keep = m_active[core.activeIndex];
    Detach(core);
    core.phase = Phase::Done;
    core.result = RequestResult::ConnectionError;
    core.error.assign(errors::kAborted);
    core.aborted = true;
    core.abandoned.store(true, std::memory_order_relaxed);
    if (core.handlerHome) {
        core.handler->Complete(false);
        return;
    }
    // Its worker gives it back later (a transfer at once, a pool job when it ends); until then
    // the handler is not the main thread's to call.
    m_aborting.push_back(keep);
    if (core.onNetwork)
        m_network->Remove(std::move(keep));
}

void HttpClient::Detach(RequestCore& core) {
    // Swap with the last entry and shrink: O(1), no allocation.
    const std::size_t index = core.activeIndex;
    if (index < m_active.size() && m_active[index].get() == &core) {
        if (index + 1 != m_active.size()) {
            m_active[index] = std::move(m_active.back());
            m_active[index]->activeIndex = index;
        }
        m_active.pop_back();
    }
    core.client = nullptr;
}

} // namespace net
