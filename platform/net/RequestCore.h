// The shared state of one request, between its handles (HttpRequest) and the client that runs
// it. Internal to fg_net.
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

// A file:// or jar:file:// read done on an I/O thread; the client adopts it in Pump.
struct LocalRead {
    std::atomic<bool> done{false};
    io::Bytes data;    // written by the I/O thread before done is set
    std::string error; // likewise
};

enum class Phase { Created, Running, Done };

struct RequestCore {
    // What to send.
    std::string method;
    std::string url;
    std::vector<std::pair<std::string, std::string>> headers;
    io::Bytes body;
    bool hasBody = false;
    int timeoutSeconds = 0; // 0: none
    std::unique_ptr<DownloadHandler> handler;

    // Where it stands.
    Phase phase = Phase::Created;
    RequestResult result{};
    std::string error;
    long responseCode = 0;
    std::uint64_t received = 0;
    std::int64_t expectedLength = -1;
    bool begun = false; // the handler has seen Begin for the final response
    std::string reason; // reason phrase of the last status line

    // How it runs.
    HttpClient* client = nullptr;
    std::size_t activeIndex = 0;
    CURL* easy = nullptr;
    curl_slist* headerList = nullptr;
    std::shared_ptr<LocalRead> local;
};

// What user handles share: the last one going away while the request runs aborts it.
struct Owner {
    std::shared_ptr<RequestCore> core;
    ~Owner();
};

} // namespace detail
} // namespace net
