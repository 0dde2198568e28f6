// The thread of an HttpClient that runs its libcurl transfers: it owns the multi handle, waits
// on the sockets (curl_multi_poll, woken by curl_multi_wakeup when the main thread adds or
// removes a transfer), feeds bodies to the download handlers and hands each ended transfer to
// the client's mailbox, through the I/O pool when the handler prepares its content there.
// Internal to fg_net; made and driven by HttpClient.
#pragma once

#include "platform/io/IoPool.h"
#include "platform/net/Mailbox.h"

#include <memory>
#include <mutex>
#include <thread>
#include <vector>

typedef void CURLM;

namespace net::detail {

class NetworkThread {
public:
    NetworkThread(io::IoPool& pool, std::shared_ptr<Mailbox> mailbox);
    // Stops the thread and releases every transfer it holds, without handing any back.
    ~NetworkThread();
    NetworkThread(const NetworkThread&) = delete;
    NetworkThread& operator=(const NetworkThread&) = delete;

    // Main thread. Add: a request whose easy handle is set up; from now on the thread owns the
    // handle and the handler. Remove: an aborted request; it is handed back as released if it
    // was still running, else its ordinary hand-back is on its way.
    void Add(std::shared_ptr<RequestCore> core);
    void Remove(std::shared_ptr<RequestCore> core);

private:
    void Run();
    void Attach(const std::shared_ptr<RequestCore>& core);
    void Finish(RequestCore& core, int curlCode);
    // Takes the transfer off the multi handle and frees it; returns the thread's reference.
    std::shared_ptr<RequestCore> Release(RequestCore& core);

    io::IoPool& m_pool;
    std::shared_ptr<Mailbox> m_mailbox;
    CURLM* m_multi = nullptr;

    std::mutex m_mutex; // guards the commands and m_stopping
    std::vector<std::shared_ptr<RequestCore>> m_adds;
    std::vector<std::shared_ptr<RequestCore>> m_removes;
    bool m_stopping = false;

    // The thread's own.
    std::vector<std::shared_ptr<RequestCore>> m_takenAdds;
    std::vector<std::shared_ptr<RequestCore>> m_takenRemoves;
    std::vector<std::shared_ptr<RequestCore>> m_running;

    std::thread m_thread;
};

} // namespace net::detail
