/*
 * Gives callers a copyable handle over state that the main thread and the client's workers use in
 * turn. A handle points to an Owner, which points to the RequestCore; the client and its workers
 * hold only the core, so the Owner dies with the last handle even in mid-flight, and its
 * destructor can then abort. The setters fill the core while its phase is Created, Send passes it
 * to HttpClient, which moves the phase on, and the getters read what has been stored there so far.
 */
#include "platform/net/HttpRequest.h"

#include "platform/base/Errors.h"
#include "platform/base/StringTools.h"
#include "platform/base/Utf16.h"
#include "platform/net/ErrorText.h"
#include "platform/net/HttpClient.h"
#include "platform/net/NetworkThread.h"
#include "platform/net/RequestCore.h"

#include <algorithm>
#include <cmath>

namespace net {
namespace {

bool HasControlBreak(std::string_view text) {
    // The length 3 is spelled out because a view made from the bare literal would end at its NUL
    // and never search for it.
    return text.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos;
}

const io::Bytes kNoBytes;

} // namespace

namespace detail {

Owner::~Owner() {
    if (!core)
        return;
    // Nobody can look at the outcome any more: stop the transfer instead of finishing it.
    if (core->phase == Phase::Running && core->client) {
        core->client->Abort(*core);
        return;
    }
    // The bodies and handler of a finished request are freed on its network thread rather than
    // in the frame; the small rest goes here.
    if (core->phase == Phase::Done && core->handlerHome && core.use_count() == 1) {
        if (auto thread = core->disposer.lock())
            thread->Dispose(TakeHeavyParts(*core));
    }
}

} // namespace detail

HttpRequest::HttpRequest(std::string method, std::string url)
    : m_owner(std::make_shared<detail::Owner>()) {
    auto core = std::make_shared<detail::RequestCore>();
    core->method = std::move(method);
    core->url = std::move(url);
    core->result = RequestResult::InProgress;
    core->maxBodySize = kDefaultMaxBodySize;
    m_owner->core = std::move(core);
}

HttpRequest HttpRequest::Get(std::string url) {
    return HttpRequest("GET", std::move(url));
}

HttpRequest HttpRequest::Post(std::string url, io::Bytes body) {
    HttpRequest request("POST", std::move(url));
    // Marks the body as present even when it is empty, so the transfer gets a default Content-Type
    // of application/octet-stream unless the caller sets one.
    request.SetUploadBody(std::move(body));
    return request;
}

HttpRequest HttpRequest::Post(std::string url, std::string_view body) {
    return Post(std::move(url), io::Bytes(body.begin(), body.end()));
}

detail::RequestCore& HttpRequest::Core() const {
    return *m_owner->core;
}

// Workers read the URL, headers and body without a lock, which works only because nothing changes
// them after Send. A finished request fails here too, so it cannot be sent again.
void HttpRequest::RequireUnsent() const {
    if (Core().phase != detail::Phase::Created)
        throw engine::InvalidOperationException("The request has already been sent.");
}

const std::string& HttpRequest::Method() const {
    return Core().method;
}
const std::string& HttpRequest::Url() const {
    return Core().url;
}

void HttpRequest::SetRequestHeader(std::string name, std::string value) {
    RequireUnsent();
    // A colon is refused because the header line is built as name, colon, value: the name "A:b"
    // would be sent as header "A".
    if (name.empty() || HasControlBreak(name) || name.find(':') != std::string::npos)
        throw engine::ArgumentException("Invalid header name.", "name");
    if (HasControlBreak(value))
        throw engine::ArgumentException("Invalid header value.", "value");
    auto& headers = Core().headers;
    auto same = std::find_if(headers.begin(), headers.end(), [&](const auto& header) {
        return base::EqualsIgnoreCase(header.first, name);
    });
    // A replaced header keeps its first spelling and place: "content-type" set after
    // "Content-Type" changes the value alone.
    if (same != headers.end())
        same->second = std::move(value);
    else
        headers.emplace_back(std::move(name), std::move(value));
}

void HttpRequest::SetUploadBody(io::Bytes body) {
    RequireUnsent();
    Core().body = std::move(body);
    Core().hasBody = true;
}

void HttpRequest::SetTimeout(int seconds) {
    RequireUnsent();
    Core().timeoutSeconds = seconds > 0 ? seconds : 0;
}

int HttpRequest::Timeout() const {
    return Core().timeoutSeconds;
}

void HttpRequest::SetMaxBodySize(std::uint64_t bytes) {
    RequireUnsent();
    Core().maxBodySize = bytes;
}

std::uint64_t HttpRequest::MaxBodySize() const {
    return Core().maxBodySize;
}

void HttpRequest::SetDownloadHandler(std::unique_ptr<DownloadHandler> handler) {
    RequireUnsent();
    if (!handler)
        throw engine::ArgumentNullException("handler");
    auto& core = Core();
    core.chosenHandler = std::move(handler);
    // Both fields change together: the assignment above destroys a handler chosen earlier, to
    // which this pointer may still refer.
    core.handler = core.chosenHandler.get();
}

DownloadHandler& HttpRequest::GetDownloadHandler() const {
    return *Core().handler;
}

void HttpRequest::Send() {
    Send(HttpClient::Shared());
}

void HttpRequest::Send(HttpClient& client) {
    RequireUnsent();
    client.Start(m_owner->core);
}

void HttpRequest::Abort() {
    auto& core = Core();
    if (core.phase == detail::Phase::Running && core.client) {
        core.client->Abort(core);
    } else if (core.phase == detail::Phase::Created) {
        // No client or worker knows an unsent request, so it ends here and its handler can be
        // called at once. Leaving Created also makes a later Send throw.
        core.phase = detail::Phase::Done;
        core.result = RequestResult::ConnectionError;
        core.error = errors::kAborted;
        core.aborted = true;
        core.handler->Complete(false);
    }
}

bool HttpRequest::IsSent() const {
    return Core().phase != detail::Phase::Created;
}
bool HttpRequest::IsDone() const {
    return Core().phase == detail::Phase::Done;
}
RequestResult HttpRequest::Result() const {
    return Core().result;
}
const std::string& HttpRequest::Error() const {
    return Core().error;
}
long HttpRequest::ResponseCode() const {
    return Core().responseCode;
}
std::uint64_t HttpRequest::DownloadedBytes() const {
    // Relaxed order is enough for a lone counter, but the count says nothing about whether the
    // handler's buffer may be read; Data checks handlerHome for that.
    return Core().received.load(std::memory_order_relaxed);
}

float HttpRequest::DownloadProgress() const {
    const auto& core = Core();
    if (core.phase == detail::Phase::Done && core.result == RequestResult::Success)
        return 1.0f;
    const std::int64_t expected = core.expectedLength.load(std::memory_order_relaxed);
    // An unknown length is stored as -1, so it ends here, as does an announced length of 0.
    if (expected <= 0)
        return 0.0f;
    const double fraction = static_cast<double>(core.received.load(std::memory_order_relaxed)) /
                            static_cast<double>(expected);
    // Every byte may be in before the request is done (its content is still being made, or the
    // hand-back waits for the next frame): 1 stays the mark of a finished request.
    const double cap = core.phase == detail::Phase::Done ? 1.0 : std::nextafter(1.0f, 0.0f);
    // The minimum is taken before narrowing: 99,999,999 of 100,000,000 bytes is 0.99999999, which
    // would round to 1 as a float, but the cap makes it about 0.99999994.
    return static_cast<float>(std::min(fraction, cap));
}

const io::Bytes& HttpRequest::Data() const {
    // While a worker fills the buffer it is not ours to read; after an abort nothing is kept.
    if (!Core().handlerHome || Core().aborted)
        return kNoBytes;
    const io::Bytes* buffer = Core().handler->Buffer();
    // A handler that keeps no body gives null; the shared empty buffer lets a reference be
    // returned even then.
    return buffer ? *buffer : kNoBytes;
}

std::string HttpRequest::Text() const {
    const io::Bytes& data = Data();
    std::size_t skip = 0;
    // The bytes EF BB BF 68 69 skip 3 and decode as "hi"; the size test comes first so that
    // shorter bodies are not read past their end.
    if (data.size() >= 3 && data[0] == 0xEF && data[1] == 0xBB && data[2] == 0xBF)
        skip = 3;
    return base::DecodeUtf8(
        std::string_view(reinterpret_cast<const char*>(data.data()) + skip, data.size() - skip));
}

} // namespace net
