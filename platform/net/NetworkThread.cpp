#include "platform/net/NetworkThread.h"

#include "platform/base/Errors.h"
#include "platform/base/StringTools.h"
#include "platform/net/ErrorText.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <curl/curl.h>
#include <pthread.h>
#include <string>
#include <string_view>
#include <sys/eventfd.h>
#include <unistd.h>

namespace net::detail {
namespace {

// Longest wait on the sockets; libcurl's own timers (time-outs, connects) shorten it.
constexpr int kPollMilliseconds = 1000;
constexpr std::size_t kDisposalsReserved = 256;

bool Refuse(RequestCore& core) {
    core.limitError = BodyTooLargeText(core.url, core.maxBodySize);
    return false;
}

// Checks the size bound, then passes the bytes on; false stops the transfer.
bool TakeBody(RequestCore& core, std::span<const std::uint8_t> bytes) {
    if (core.abandoned.load(std::memory_order_relaxed))
        return false; // aborted: its removal is on its way
    if (!core.begun) {
        curl_off_t announced = -1;
        curl_easy_getinfo(core.easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &announced);
        // A length past the bound is refused before a byte of it is kept.
        if (core.maxBodySize > 0 && announced > 0 &&
            static_cast<std::uint64_t>(announced) > core.maxBodySize)
            return Refuse(core);
        core.expectedLength.store(announced, std::memory_order_relaxed);
        core.handler->Begin(announced);
        core.begun = true;
    }
    const std::uint64_t received = core.received.load(std::memory_order_relaxed);
    if (core.maxBodySize > 0 && received + bytes.size() > core.maxBodySize)
        return Refuse(core);
    if (!core.handler->Receive(bytes))
        return false;
    core.received.store(received + bytes.size(), std::memory_order_relaxed);
    return true;
}

size_t OnBody(char* data, size_t size, size_t count, void* user) {
    auto& core = *static_cast<RequestCore*>(user);
    const size_t length = size * count;
    const bool taken = TakeBody(core, {reinterpret_cast<const std::uint8_t*>(data), length});
    return taken ? length : 0; // 0: CURLE_WRITE_ERROR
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

void FreeTransfer(RequestCore& core) {
    if (core.easy) {
        curl_easy_cleanup(core.easy);
        core.easy = nullptr;
    }
    if (core.headerList) {
        curl_slist_free_all(core.headerList);
        core.headerList = nullptr;
    }
}

// A transfer of the request: its options, headers and body. Returns what stops it, if anything.
CURLcode SetUp(RequestCore& core) {
    CURL* easy = curl_easy_init();
    if (!easy)
        return CURLE_OUT_OF_MEMORY;
    core.easy = easy;
    RequestCore* raw = &core;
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
    curl_easy_setopt(easy, CURLOPT_TIMEOUT, static_cast<long>(core.timeoutSeconds));

    if (core.method == "GET" && !core.hasBody) {
        curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    } else {
        if (core.method == "POST" || core.hasBody) {
            // The body stays alive in the core for the whole transfer.
            curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE,
                             static_cast<curl_off_t>(core.body.size()));
            curl_easy_setopt(easy, CURLOPT_POSTFIELDS,
                             core.body.empty() ? ""
                                               : reinterpret_cast<const char*>(core.body.data()));
        }
        if (core.method == "HEAD")
            curl_easy_setopt(easy, CURLOPT_NOBODY, 1L); // else libcurl waits for a body
        else if (core.method != "POST")
            curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, core.method.c_str());
    }

    bool hasContentType = false;
    bool hasExpect = false;
    for (const auto& [name, value] : core.headers) {
        std::string line = name + ": " + value;
        if (value.empty())
            line = name + ";"; // libcurl's form for a header with an empty value
        hasContentType |= base::EqualsIgnoreCase(name, "Content-Type");
        hasExpect |= base::EqualsIgnoreCase(name, "Expect");
        core.headerList = curl_slist_append(core.headerList, line.c_str());
    }
    if (core.hasBody && !hasContentType)
        core.headerList =
            curl_slist_append(core.headerList, "Content-Type: application/octet-stream");
    // Bodies go out at once rather than after a second's wait for "100 Continue".
    if (!hasExpect)
        core.headerList = curl_slist_append(core.headerList, "Expect:");
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, core.headerList);

    if (curl_easy_setopt(easy, CURLOPT_URL, core.url.c_str()) != CURLE_OK)
        return CURLE_URL_MALFORMAT;
    return CURLE_OK;
}

} // namespace

NetworkThread::NetworkThread(io::IoPool& pool, std::shared_ptr<Mailbox> mailbox)
    : m_pool(pool), m_mailbox(std::move(mailbox)), m_multi(curl_multi_init()),
      m_wakeFd(eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {
    if (!m_multi || m_wakeFd < 0) {
        const int error = errno;
        if (m_multi)
            curl_multi_cleanup(m_multi);
        if (m_wakeFd >= 0)
            close(m_wakeFd);
        throw engine::InvalidOperationException(
            m_multi ? std::string("Cannot make the network thread's wake-up: ") + strerror(error)
                    : std::string("libcurl: cannot make a multi handle"));
    }
    m_adds.reserve(64);
    m_removes.reserve(64);
    m_takenAdds.reserve(64);
    m_takenRemoves.reserve(64);
    // Disposals wait for the thread's next turn, which may come only after many frames.
    m_disposals.reserve(kDisposalsReserved);
    m_takenDisposals.reserve(kDisposalsReserved);
    m_running.reserve(64);
    m_thread = std::thread([this] { Run(); });
}

NetworkThread::~NetworkThread() {
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    Wake(); // whether it waits or not: the flag is no help here
    m_thread.join();
    for (auto& core : m_running) {
        curl_multi_remove_handle(m_multi, core->easy);
        core->inMulti = false;
        FreeTransfer(*core);
    }
    m_running.clear();
    m_adds.clear();
    curl_multi_cleanup(m_multi);
    close(m_wakeFd);
}

void NetworkThread::Add(std::shared_ptr<RequestCore> core) {
    Command(m_adds, std::move(core));
}

void NetworkThread::Remove(std::shared_ptr<RequestCore> core) {
    Command(m_removes, std::move(core));
}

void NetworkThread::Dispose(HeavyParts parts) {
    std::lock_guard lock(m_mutex);
    m_disposals.push_back(std::move(parts));
}

void NetworkThread::Command(std::vector<std::shared_ptr<RequestCore>>& list,
                            std::shared_ptr<RequestCore> core) {
    {
        std::lock_guard lock(m_mutex);
        list.push_back(std::move(core));
    }
    // A wake-up only for a thread that waits on the sockets and has not been woken yet: a
    // thread at work takes every queued command before it waits again, and the system call
    // would cost the frame more than the rest of sending.
    if (m_waiting.exchange(false))
        Wake();
}

void NetworkThread::Wake() {
    // An eventfd among the polled sockets rather than curl_multi_wakeup: one write to a counter
    // costs the sending thread about half of what libcurl's socket pair send does.
    const std::uint64_t one = 1;
    const ssize_t written = write(m_wakeFd, &one, sizeof one);
    (void)written; // only fails when the counter is full, which is as good as woken
}

bool NetworkThread::HasCommands() {
    std::lock_guard lock(m_mutex);
    return m_stopping || !m_adds.empty() || !m_removes.empty();
}

void NetworkThread::Run() {
    pthread_setname_np(pthread_self(), "fg-net"); // for debuggers and profilers
    for (;;) {
        {
            std::lock_guard lock(m_mutex);
            if (m_stopping)
                return;
            m_takenAdds.swap(m_adds);
            m_takenRemoves.swap(m_removes);
            m_takenDisposals.swap(m_disposals);
        }
        m_takenDisposals.clear();
        // Adds first: a request aborted right after it was sent comes in both lists.
        for (auto& core : m_takenAdds)
            Attach(core);
        for (auto& core : m_takenRemoves) {
            if (core->inMulti)
                m_mailbox->Post(Release(*core));
        }
        m_takenAdds.clear();
        m_takenRemoves.clear();

        int running = 0;
        curl_multi_perform(m_multi, &running);
        int left = 0;
        while (CURLMsg* message = curl_multi_info_read(m_multi, &left)) {
            if (message->msg != CURLMSG_DONE)
                continue;
            RequestCore* core = nullptr;
            curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &core);
            if (core)
                Finish(*core, message->data.result);
        }
        // Waiting is announced before the last look at the commands, so that a command queued
        // meanwhile either is seen here or finds the flag and wakes the thread.
        m_waiting.store(true);
        if (!HasCommands()) {
            curl_waitfd wake{m_wakeFd, CURL_WAIT_POLLIN, 0};
            curl_multi_poll(m_multi, &wake, 1, kPollMilliseconds, nullptr);
            // Emptied after every wait, whatever woke it: a wake-up written after the flag was
            // taken must not leave the counter readable (that would make every wait return).
            std::uint64_t count = 0;
            const ssize_t taken = read(m_wakeFd, &count, sizeof count);
            (void)taken; // nothing to read (EAGAIN) is the common case
        }
        m_waiting.store(false);
    }
}

void NetworkThread::Attach(const std::shared_ptr<RequestCore>& core) {
    CURLcode failed = SetUp(*core);
    if (failed == CURLE_OK && curl_multi_add_handle(m_multi, core->easy) != CURLM_OK)
        failed = CURLE_FAILED_INIT;
    if (failed != CURLE_OK) {
        FreeTransfer(*core);
        core->end = WorkerEnd::Transfer;
        core->curlCode = failed;
        m_mailbox->Post(core);
        return;
    }
    core->inMulti = true;
    core->runningIndex = m_running.size();
    m_running.push_back(core);
}

std::shared_ptr<RequestCore> NetworkThread::Release(RequestCore& core) {
    curl_multi_remove_handle(m_multi, core.easy);
    FreeTransfer(core);
    core.inMulti = false;
    // Swap with the last entry and shrink: O(1), no allocation.
    const std::size_t index = core.runningIndex;
    std::shared_ptr<RequestCore> taken = std::move(m_running[index]);
    if (index + 1 != m_running.size()) {
        m_running[index] = std::move(m_running.back());
        m_running[index]->runningIndex = index;
    }
    m_running.pop_back();
    return taken;
}

void NetworkThread::Finish(RequestCore& core, int curlCode) {
    long status = 0;
    curl_easy_getinfo(core.easy, CURLINFO_RESPONSE_CODE, &status);
    std::shared_ptr<RequestCore> taken = Release(core);
    core.end = WorkerEnd::Transfer;
    core.curlCode = curlCode;
    core.status = status;
    if (!IsAnswered(core) || !core.handler->PreparesOffMainThread()) {
        m_mailbox->Post(std::move(taken));
        return;
    }
    m_mailbox->BeginPoolJob();
    try {
        m_pool.Submit([taken, mailbox = m_mailbox]() mutable {
            PrepareIfAnswered(*taken);
            mailbox->PostFromPool(std::move(taken));
        });
    } catch (const engine::InvalidOperationException&) {
        // The pool has shut down (the process is ending): prepare here instead.
        PrepareIfAnswered(*taken);
        m_mailbox->PostFromPool(std::move(taken));
    }
}

} // namespace net::detail
