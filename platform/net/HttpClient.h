// Runs HTTP requests over libcurl's multi interface on a network thread of its own, which waits
// on the sockets, so bytes flow between frames; local file:// and jar:file:// reads, and the
// heavy part of making a response's content (DownloadHandler::Prepare), run on the I/O pool.
// The frame loop calls Pump once per frame on the main thread: it hands finished requests back
// and completes them there, so every handler completion runs on the main thread. One shared
// client per process; tests make their own.
#pragma once

#include "platform/io/IoPool.h"

#include <cstddef>
#include <memory>
#include <vector>

namespace net {

class HttpRequest;
namespace detail {
struct RequestCore;
struct Owner;
class NetworkThread;
struct Mailbox;
} // namespace detail

class HttpClient {
public:
    // Local reads and content preparation go to the process's I/O pool, or to the one given
    // (which must outlive the client).
    HttpClient();
    explicit HttpClient(io::IoPool& pool);
    // Requests still in flight end as aborted; their workers are stopped or waited for first,
    // so no handler call follows.
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // The process's client, pumped by the engine's frame loop.
    static HttpClient& Shared();

    // Main thread: completes the requests that their workers have handed back since the last
    // Pump. Never blocks on the network; allocates nothing while no request ends.
    void Pump();

    // Requests sent and not yet done.
    std::size_t ActiveCount() const { return m_active.size(); }

private:
    friend class HttpRequest;
    friend struct detail::Owner;

    void Start(const std::shared_ptr<detail::RequestCore>& core);
    // Reads a local file (or, with jar, the package entry that an in-package URL names).
    void StartLocal(const std::shared_ptr<detail::RequestCore>& core, std::string source, bool jar);
    void StartTransfer(const std::shared_ptr<detail::RequestCore>& core);
    void Abort(detail::RequestCore& core);
    // A request handed back by its worker.
    void Adopt(detail::RequestCore& core);
    // Ends a request that has not reached its worker (or never will).
    void FailAtStart(detail::RequestCore& core, std::string_view error);
    // Takes the request off the active list.
    void Detach(detail::RequestCore& core);

    io::IoPool& m_pool;
    std::shared_ptr<detail::Mailbox> m_mailbox;
    std::shared_ptr<detail::NetworkThread> m_network; // weakly held by its requests
    std::vector<std::shared_ptr<detail::RequestCore>> m_active;
    std::vector<std::shared_ptr<detail::RequestCore>> m_handedBack; // Pump's swap buffer
    // Aborted requests whose worker has not given them back yet.
    std::vector<std::shared_ptr<detail::RequestCore>> m_aborting;
};

} // namespace net
