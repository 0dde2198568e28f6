// One HTTP(S), file:// or jar:file:// request: configured, sent to an HttpClient, then polled
// (IsDone, Result, DownloadProgress...) by the frame-stepped task that waits on it. Used by the
// HTTP component, the downloader, the bundle loader and the launcher. A request is a handle:
// copies share one request; when the last handle goes away mid-flight the request is aborted,
// so nothing dangles. Main thread only; its bytes move on the client's worker threads, and what
// it answers is what they have published by then.
#pragma once

#include "platform/io/Bytes.h"
#include "platform/net/DownloadHandler.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace net {

class HttpClient;
namespace detail {
struct Owner;
struct RequestCore;
} // namespace detail

enum class RequestResult {
    InProgress,          // not sent, or not done yet
    Success,             // done, response code below 400 (local reads: the bytes were read)
    ConnectionError,     // no usable answer: refused, reset, unresolvable, time-out, aborted, local
                         // read failed
    ProtocolError,       // an answer with a response code of 400 or more
    DataProcessingError, // an answer arrived, but its handler could not make its content of it
                         // (not an asset bundle, not an image)
};

class HttpRequest {
public:
    // method: "GET", "POST", or any other verb; url: http://, https://, file:// or
    // jar:file://<package>!/<entry>.
    HttpRequest(std::string method, std::string url);
    static HttpRequest Get(std::string url);
    // A POST whose body is sent as raw bytes.
    static HttpRequest Post(std::string url, io::Bytes body);
    static HttpRequest Post(std::string url, std::string_view body);

    const std::string& Method() const;
    const std::string& Url() const;

    // Before Send. A header of the same name (any case) is replaced. Names and values holding
    // CR, LF or NUL are refused (engine::ArgumentException): they would forge headers.
    void SetRequestHeader(std::string name, std::string value);
    void SetUploadBody(io::Bytes body);
    // Whole-transfer time-out in seconds; 0 or less: none (the default).
    void SetTimeout(int seconds);
    int Timeout() const;
    // Bytes; the largest response body taken (0: no bound). An answer announcing a longer body
    // is refused before its body is read, one whose body grows past it is stopped there: both
    // end as ConnectionError with an error naming the URL and the limit. A local file or package
    // entry larger than the bound is refused the same way (the error names it and the limit).
    static constexpr std::uint64_t kDefaultMaxBodySize = 512ull * 1024 * 1024;
    void SetMaxBodySize(std::uint64_t bytes);
    std::uint64_t MaxBodySize() const;
    // Replaces the default buffering handler.
    void SetDownloadHandler(std::unique_ptr<DownloadHandler> handler);
    DownloadHandler& GetDownloadHandler() const;

    // Starts the request on the process's client, or on the one given. A request is sent once
    // (engine::InvalidOperationException otherwise). A URL that cannot be sent at all fails at
    // once: done, with a connection error.
    void Send();
    void Send(HttpClient& client);

    // Ends a request in flight at once: done, ConnectionError, "Request aborted". An unsent
    // request ends the same way; a done one is left as it is.
    void Abort();

    bool IsSent() const;
    bool IsDone() const;
    RequestResult Result() const;
    // Empty on success; short and stable otherwise ("HTTP/1.1 404 Not Found", "Cannot connect
    // to destination host", "Request timeout", "Request aborted", ...).
    const std::string& Error() const;
    // The HTTP status of the final response; 0 when none arrived, and for local reads.
    long ResponseCode() const;
    // Body bytes received so far.
    std::uint64_t DownloadedBytes() const;
    // Received / announced length, 0 to 1; 0 until done when the length is unknown; below 1
    // until done, 1 after a success; after a failure the fraction reached.
    float DownloadProgress() const;

    // The body kept by the buffering handler (empty for other handlers), also for HTTP errors;
    // empty while the request runs and after an abort.
    const io::Bytes& Data() const;
    // The body decoded as UTF-8 text, without a leading byte-order mark; ill-formed sequences
    // become U+FFFD, so the text is always well-formed.
    std::string Text() const;

private:
    detail::RequestCore& Core() const;
    void RequireUnsent() const;
    std::shared_ptr<detail::Owner> m_owner;
};

} // namespace net
