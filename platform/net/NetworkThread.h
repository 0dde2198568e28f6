// The thread of an HttpClient that runs its libcurl transfers: it owns the multi handle, waits
// on the sockets (curl_multi_poll, woken through an eventfd polled with them when the main
// thread adds or removes a transfer), feeds bodies to the download handlers and hands each ended
// transfer to the client's mailbox, through the I/O pool when the handler prepares its content
// there. Internal to fg_net; made and driven by HttpClient.
#pragma once

#include "platform/io/IoPool.h"
#include "platform/net/Mailbox.h"

#include <atomic>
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

    // Main thread. Add: a request to transfer; from now on the thread owns its transfer and its
    // handler. Remove: an aborted request; it is handed back as released if it
    // was still running, else its ordinary hand-back is on its way.
    void Add(std::shared_ptr<RequestCore> core);
    void Remove(std::shared_ptr<RequestCore> core);
    // Main thread: what is costly to free of a finished request, freed here at the thread's
    // next turn (no wake-up: it is no hurry).
    void Dispose(HeavyParts parts);

private:
    void Command(std::vector<std::shared_ptr<RequestCore>>& list,
                 std::shared_ptr<RequestCore> core);
    bool HasCommands();
    void Wake();
    void Run();
    void Attach(const std::shared_ptr<RequestCore>& core);
    void Finish(RequestCore& core, int curlCode);
    // Takes the transfer off the multi handle and frees it; returns the thread's reference.
    std::shared_ptr<RequestCore> Release(RequestCore& core);

    io::IoPool& m_pool;
    std::shared_ptr<Mailbox> m_mailbox;
    CURLM* m_multi = nullptr;
    int m_wakeFd = -1; // eventfd polled with the sockets; written to wake the thread

    std::mutex m_mutex; // guards the commands and m_stopping
    std::vector<std::shared_ptr<RequestCore>> m_adds;
    std::vector<std::shared_ptr<RequestCore>> m_removes;
    std::vector<HeavyParts> m_disposals;
    bool m_stopping = false;
    std::atomic<bool> m_waiting{false}; // the thread is in (or about to enter) its socket wait

    // The thread's own.
    std::vector<std::shared_ptr<RequestCore>> m_takenAdds;
    std::vector<std::shared_ptr<RequestCore>> m_takenRemoves;
    std::vector<HeavyParts> m_takenDisposals;
    std::vector<std::shared_ptr<RequestCore>> m_running;

    std::thread m_thread;
};

} // namespace net::detail
