// Runs HTTP requests over libcurl's multi interface, and local file:// and jar:file:// reads on
// the I/O pool. The frame loop calls Pump once per frame; it never blocks and calls no user
// code, so requests are polled by whoever waits on them. One shared client per process; tests
// make their own.
#pragma once

#include "platform/io/IoPool.h"

#include <cstddef>
#include <memory>
#include <vector>

typedef void CURLM;

namespace net {

class HttpRequest;
namespace detail {
struct RequestCore;
struct Owner;
} // namespace detail

class HttpClient {
public:
    // Local reads go to the process's I/O pool, or to the one given (which must outlive the
    // client).
    HttpClient();
    explicit HttpClient(io::IoPool& pool);
    // Requests still in flight end as aborted.
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // The process's client, pumped by the engine's frame loop.
    static HttpClient& Shared();

    // One step of every request in flight: completes local reads whose bytes are in, lets
    // libcurl move whatever data is ready (curl_multi_perform, which never waits) and completes
    // finished transfers (curl_multi_info_read). Allocates nothing while no request starts or
    // ends and no data arrives.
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
    void FinishTransfer(detail::RequestCore& core, int curlCode);
    void FinishLocal(detail::RequestCore& core);
    // Releases the transfer and takes the request off the active list.
    void Detach(detail::RequestCore& core);

    CURLM* m_multi;
    io::IoPool& m_pool;
    std::size_t m_transfers = 0; // active requests that are libcurl transfers
    std::size_t m_locals = 0;    // active requests that are local reads
    std::vector<std::shared_ptr<detail::RequestCore>> m_active;
};

} // namespace net
