#include "platform/net/NetworkThread.h"

#include "platform/base/Errors.h"
#include "platform/net/ErrorText.h"

#include <curl/curl.h>
#include <string_view>

namespace net::detail {
namespace {

// Longest wait on the sockets; libcurl's own timers (time-outs, connects) shorten it.
constexpr int kPollMilliseconds = 1000;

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

} // namespace

NetworkThread::NetworkThread(io::IoPool& pool, std::shared_ptr<Mailbox> mailbox)
    : m_pool(pool), m_mailbox(std::move(mailbox)), m_multi(curl_multi_init()) {
    if (!m_multi)
        throw engine::InvalidOperationException("libcurl: cannot make a multi handle");
    m_adds.reserve(64);
    m_removes.reserve(64);
    m_takenAdds.reserve(64);
    m_takenRemoves.reserve(64);
    m_running.reserve(64);
    m_thread = std::thread([this] { Run(); });
}

NetworkThread::~NetworkThread() {
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    curl_multi_wakeup(m_multi);
    m_thread.join();
    for (auto& core : m_running) {
        curl_multi_remove_handle(m_multi, core->easy);
        core->inMulti = false;
        FreeTransfer(*core);
    }
    for (auto& core : m_adds)
        FreeTransfer(*core);
    m_running.clear();
    m_adds.clear();
    curl_multi_cleanup(m_multi);
}

void NetworkThread::Add(std::shared_ptr<RequestCore> core) {
    {
        std::lock_guard lock(m_mutex);
        m_adds.push_back(std::move(core));
    }
    curl_multi_wakeup(m_multi);
}

void NetworkThread::Remove(std::shared_ptr<RequestCore> core) {
    {
        std::lock_guard lock(m_mutex);
        m_removes.push_back(std::move(core));
    }
    curl_multi_wakeup(m_multi);
}

void NetworkThread::Run() {
    for (;;) {
        {
            std::lock_guard lock(m_mutex);
            if (m_stopping)
                return;
            m_takenAdds.swap(m_adds);
            m_takenRemoves.swap(m_removes);
        }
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
        curl_multi_poll(m_multi, nullptr, 0, kPollMilliseconds, nullptr);
    }
}

void NetworkThread::Attach(const std::shared_ptr<RequestCore>& core) {
    RequestCore* raw = core.get();
    curl_easy_setopt(raw->easy, CURLOPT_WRITEFUNCTION, &OnBody);
    curl_easy_setopt(raw->easy, CURLOPT_WRITEDATA, raw);
    curl_easy_setopt(raw->easy, CURLOPT_HEADERFUNCTION, &OnHeader);
    curl_easy_setopt(raw->easy, CURLOPT_HEADERDATA, raw);
    if (curl_multi_add_handle(m_multi, core->easy) != CURLM_OK) {
        FreeTransfer(*core);
        core->end = WorkerEnd::Transfer;
        core->curlCode = CURLE_FAILED_INIT;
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
