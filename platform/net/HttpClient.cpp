#include "platform/net/HttpClient.h"

#include "platform/base/Errors.h"
#include "platform/base/StringTools.h"
#include "platform/io/File.h"
#include "platform/io/StreamingAssets.h"
#include "platform/net/ErrorText.h"
#include "platform/net/HttpRequest.h"
#include "platform/net/PlayerPump.h"
#include "platform/net/RequestCore.h"

#include <cctype>
#include <curl/curl.h>
#include <string_view>

namespace net {
namespace {

using detail::Phase;
using detail::RequestCore;

enum class Scheme { Http, File, Jar, Other };

// The process's client, once made; compared, never made, by other clients.
const HttpClient* s_shared = nullptr;

Scheme SchemeOf(std::string_view url) {
    auto startsWith = [&](std::string_view prefix) {
        return base::StartsWithIgnoreCase(url, prefix);
    };
    if (startsWith("http://") || startsWith("https://"))
        return Scheme::Http;
    if (startsWith("file://"))
        return Scheme::File;
    if (startsWith("jar:file://"))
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
    if (core.handler->Process())
        MarkDone(core, RequestResult::Success, {});
    else
        MarkDone(core, RequestResult::DataProcessingError, core.handler->Error());
}

size_t OnBody(char* data, size_t size, size_t count, void* user) {
    auto& core = *static_cast<RequestCore*>(user);
    const size_t length = size * count;
    if (!core.begun) {
        curl_off_t announced = -1;
        curl_easy_getinfo(core.easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &announced);
        core.expectedLength = announced;
        core.handler->Begin(announced);
        core.begun = true;
    }
    if (!core.handler->Receive({reinterpret_cast<const std::uint8_t*>(data), length}))
        return 0; // CURLE_WRITE_ERROR
    core.received += length;
    return length;
}

size_t OnHeader(char* data, size_t size, size_t count, void* user) {
    auto& core = *static_cast<RequestCore*>(user);
    const size_t length = size * count;
    std::string_view line(data, length);
    if (line.size() > 5 && line.substr(0, 5) == "HTTP/") {
        // "HTTP/1.1 404 Not Found\r\n": a new response (after a redirect or a 100 Continue).
        auto first = line.find(' ');
        auto second = first == std::string_view::npos ? first : line.find(' ', first + 1);
        std::string_view reason;
        if (second != std::string_view::npos) {
            reason = line.substr(second + 1);
            while (!reason.empty() && (reason.back() == '\r' || reason.back() == '\n'))
                reason.remove_suffix(1);
        }
        core.reason.assign(reason);
    }
    return length;
}

} // namespace

HttpClient::HttpClient() : HttpClient(io::IoPool::Shared()) {}

HttpClient::HttpClient(io::IoPool& pool) : m_multi(nullptr), m_pool(pool) {
    CurlGlobalInit();
    m_multi = curl_multi_init();
    if (!m_multi)
        throw engine::InvalidOperationException("libcurl: cannot make a multi handle");
    m_active.reserve(64);
}

HttpClient::~HttpClient() {
    while (!m_active.empty())
        Abort(*m_active.back());
    curl_multi_cleanup(m_multi);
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
        Detach(*core);
        MarkDone(*core, RequestResult::ConnectionError,
                 core->url.find("://") == std::string::npos ? errors::kMalformedUrl
                                                            : errors::kUnsupportedProtocol);
        break;
    }
}

void HttpClient::StartLocal(const std::shared_ptr<RequestCore>& core, std::string source,
                            bool jar) {
    auto local = std::make_shared<detail::LocalRead>();
    core->local = local;
    ++m_locals;
    try {
        m_pool.Submit([local, source = std::move(source), jar] {
            try {
                local->data = jar ? io::ReadJarUrl(source) : io::File::ReadAllBytes(source);
            } catch (const std::exception& e) {
                local->data.clear();
                local->error = e.what();
            }
            local->done.store(true, std::memory_order_release);
        });
    } catch (const engine::InvalidOperationException& e) {
        Detach(*core);
        MarkDone(*core, RequestResult::ConnectionError, e.what());
    }
}

void HttpClient::StartTransfer(const std::shared_ptr<RequestCore>& core) {
    CURL* easy = curl_easy_init();
    if (!easy) {
        Detach(*core);
        MarkDone(*core, RequestResult::ConnectionError, "Out of memory");
        return;
    }
    core->easy = easy;
    ++m_transfers;
    RequestCore* raw = core.get();
    curl_easy_setopt(easy, CURLOPT_PRIVATE, raw);
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_PROXY, "");
    curl_easy_setopt(easy, CURLOPT_NOPROXY, "*");
    // Only web protocols, also after a redirect: a server must not send us to file://.
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 32L);
    curl_easy_setopt(easy, CURLOPT_BUFFERSIZE, 100L * 1024L);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &OnBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, raw);
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &OnHeader);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, raw);
    curl_easy_setopt(easy, CURLOPT_TIMEOUT, static_cast<long>(core->timeoutSeconds));

    if (core->method == "GET" && !core->hasBody) {
        curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    } else {
        if (core->method == "POST" || core->hasBody) {
            // The body stays alive in the core for the whole transfer.
            curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE,
                             static_cast<curl_off_t>(core->body.size()));
            curl_easy_setopt(easy, CURLOPT_POSTFIELDS,
                             core->body.empty() ? ""
                                                : reinterpret_cast<const char*>(core->body.data()));
        }
        if (core->method == "HEAD")
            curl_easy_setopt(easy, CURLOPT_NOBODY, 1L); // else libcurl waits for a body
        else if (core->method != "POST")
            curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, core->method.c_str());
    }

    bool hasContentType = false;
    bool hasExpect = false;
    for (const auto& [name, value] : core->headers) {
        std::string line = name + ": " + value;
        if (value.empty())
            line = name + ";"; // libcurl's form for a header with an empty value
        hasContentType |= base::EqualsIgnoreCase(name, "Content-Type");
        hasExpect |= base::EqualsIgnoreCase(name, "Expect");
        core->headerList = curl_slist_append(core->headerList, line.c_str());
    }
    if (core->hasBody && !hasContentType)
        core->headerList =
            curl_slist_append(core->headerList, "Content-Type: application/octet-stream");
    // Bodies go out at once rather than after a second's wait for "100 Continue".
    if (!hasExpect)
        core->headerList = curl_slist_append(core->headerList, "Expect:");
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, core->headerList);

    if (curl_easy_setopt(easy, CURLOPT_URL, core->url.c_str()) != CURLE_OK) {
        Detach(*core);
        MarkDone(*core, RequestResult::ConnectionError, errors::kMalformedUrl);
        return;
    }
    if (curl_multi_add_handle(m_multi, easy) != CURLM_OK) {
        Detach(*core);
        MarkDone(*core, RequestResult::ConnectionError, "Cannot start the request");
    }
}

void HttpClient::Pump() {
    if (m_locals > 0) {
        // Backwards, so that taking one off (swap with the last) never skips another.
        for (std::size_t i = m_active.size(); i-- > 0;) {
            RequestCore& core = *m_active[i];
            if (core.local && core.local->done.load(std::memory_order_acquire))
                FinishLocal(core);
        }
    }
    if (m_transfers == 0)
        return;
    // No curl_multi_poll before the perform: with a 0 ms wait it only tells what perform finds
    // out anyway, and beyond ten sockets it allocates its poll array on every call.
    int running = 0;
    curl_multi_perform(m_multi, &running);
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(m_multi, &left)) {
        if (message->msg != CURLMSG_DONE)
            continue;
        RequestCore* core = nullptr;
        curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &core);
        if (core)
            FinishTransfer(*core, message->data.result);
    }
}

void HttpClient::FinishTransfer(RequestCore& core, int curlCode) {
    const auto code = static_cast<CURLcode>(curlCode);
    long status = 0;
    curl_easy_getinfo(core.easy, CURLINFO_RESPONSE_CODE, &status);
    core.responseCode = status;
    // Keep the core alive past Detach, which drops the client's reference.
    auto keep = m_active[core.activeIndex];
    Detach(core);
    if (code == CURLE_WRITE_ERROR) {
        MarkDone(core, RequestResult::ConnectionError, core.handler->Error());
    } else if (code != CURLE_OK) {
        MarkDone(core, RequestResult::ConnectionError, TransferErrorText(code));
    } else if (status >= 400) {
        MarkDone(core, RequestResult::ProtocolError, HttpErrorText(status, core.reason));
    } else {
        MarkAnswered(core);
    }
}

void HttpClient::FinishLocal(RequestCore& core) {
    auto keep = m_active[core.activeIndex];
    auto local = core.local;
    Detach(core);
    if (!local->error.empty()) {
        MarkDone(core, RequestResult::ConnectionError, local->error);
        return;
    }
    const auto size = static_cast<std::int64_t>(local->data.size());
    core.expectedLength = size;
    core.handler->Begin(size);
    core.begun = true;
    const bool accepted = core.handler->ReceiveWhole(std::move(local->data));
    core.received = static_cast<std::uint64_t>(size);
    if (accepted)
        MarkAnswered(core);
    else
        MarkDone(core, RequestResult::ConnectionError, core.handler->Error());
}

void HttpClient::Abort(RequestCore& core) {
    if (core.phase != Phase::Running || core.client != this)
        return;
    auto keep = m_active[core.activeIndex];
    Detach(core);
    MarkDone(core, RequestResult::ConnectionError, errors::kAborted);
}

void HttpClient::Detach(RequestCore& core) {
    if (core.easy) {
        curl_multi_remove_handle(m_multi, core.easy);
        curl_easy_cleanup(core.easy);
        core.easy = nullptr;
        --m_transfers;
    }
    if (core.headerList) {
        curl_slist_free_all(core.headerList);
        core.headerList = nullptr;
    }
    if (core.local) {
        // An abandoned local read finishes on its I/O thread into the shared block; nobody
        // looks at it any more.
        core.local.reset();
        --m_locals;
    }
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
