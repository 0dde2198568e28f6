// The shared state of one request, between its handles (HttpRequest), the main thread's side of
// the client that runs it and the worker (network thread or I/O pool thread) that moves its bytes.
// Internal to fg_net.
#pragma once

#include "platform/io/Bytes.h"
#include "platform/net/DownloadHandler.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

typedef void CURL;
struct curl_slist;

namespace net {

class HttpClient;
enum class RequestResult;

namespace detail {

class NetworkThread;

enum class Phase { Created, Running, Done };

// How the worker part of a request ended, written by the worker before the request is handed
// back to the main thread (through the client's mailbox, whose lock orders the accesses).
enum class WorkerEnd {
    Transfer, // a libcurl transfer ended: see curlCode, status
    Local,    // a local read ended: see localError
    Released, // taken off the network thread after an abort; nothing to report
};

struct RequestCore {
    // What to send; fixed once sent.
    std::string method;
    std::string url;
    std::vector<std::pair<std::string, std::string>> headers;
    io::Bytes body;
    bool hasBody = false;
    int timeoutSeconds = 0;        // 0: none
    std::uint64_t maxBodySize = 0; // bytes; 0: no bound
    // The handler in use: the default buffering one, which lives inside the request (no
    // allocation of its own), or the one set before sending.
    BufferDownloadHandler defaultHandler;
    std::unique_ptr<DownloadHandler> chosenHandler;
    DownloadHandler* handler = &defaultHandler;

    // Main thread only.
    Phase phase = Phase::Created;
    RequestResult result{};
    std::string error;
    long responseCode = 0;
    HttpClient* client = nullptr;
    std::size_t activeIndex = 0;
    // The handler is the main thread's to use: before Send, and once the worker has given the
    // request back. While false a worker may be inside one of its calls.
    bool handlerHome = true;
    bool onNetwork = false; // a transfer handed to the network thread (not a local read)
    bool aborted = false;   // ended by Abort: whatever its worker still delivers is dropped
    // Where a finished request's bodies and own handler are freed, off the frame.
    std::weak_ptr<NetworkThread> disposer;

    // Set by the main thread on Abort; the worker stops feeding the handler when it sees it.
    std::atomic<bool> abandoned{false};

    // Published by the worker while it runs, read by the main thread at any time.
    std::atomic<std::uint64_t> received{0};
    std::atomic<std::int64_t> expectedLength{-1};

    // The worker's own while it runs; read by the main thread once handed back.
    CURL* easy = nullptr;
    curl_slist* headerList = nullptr;
    bool inMulti = false;         // on the network thread's multi handle
    std::size_t runningIndex = 0; // its place in the network thread's list
    bool begun = false;           // the handler has seen Begin for the final response
    std::string reason;           // reason phrase of the last status line
    std::string limitError;       // set when the body passed maxBodySize
    WorkerEnd end = WorkerEnd::Released;
    int curlCode = 0;
    long status = 0;
    std::string localError;
    std::uint64_t localSize = 0; // bytes of a local answer
    bool prepared = true;        // DownloadHandler::Prepare succeeded (or was not needed)
};

// What a finished request holds that is costly to free (the bodies, a handler of the program's
// own): freed on the network thread, off the frame. The rest of the request is freed on the main
// thread, where it was made, so that the allocator's per-thread caches serve the next requests.
struct HeavyParts {
    io::Bytes download;
    io::Bytes upload;
    std::unique_ptr<DownloadHandler> handler;
};

inline HeavyParts TakeHeavyParts(RequestCore& core) {
    HeavyParts parts{core.defaultHandler.Take(), std::move(core.body),
                     std::move(core.chosenHandler)};
    core.handler = &core.defaultHandler;
    return parts;
}

// What user handles share: the last one going away while the request runs aborts it.
struct Owner {
    std::shared_ptr<RequestCore> core;
    ~Owner();
};

} // namespace detail
} // namespace net
