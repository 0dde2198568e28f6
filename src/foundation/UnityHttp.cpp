/*
 * Runs HTTP exchanges as frame-stepped tasks on one registered component and hands results to
 * callbacks. The static forms find the component that Awake registered, the instance forms start a
 * task on it, and GetRequest and PostRequest pass the component's shared headers to the free
 * functions that do the work. GetBytes and GetImage take a separate path through StartDownload and
 * send none of those headers. A reported failure arrives as nullopt, a null texture or the
 * kHttpError text, depending on the call.
 */
#include "src/foundation/UnityHttp.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/net/ErrorText.h"
#include "platform/net/HttpRequest.h"

#include <exception>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>

namespace {

bool Succeeded(const net::HttpRequest& request) {
    return request.Result() == net::RequestResult::Success;
}

// A request whose address the client could not use. Some addresses are refused as soon as they
// are sent, others ("http://", a port past 65535) only once the transfer runs: both kinds count.
bool CouldNotBeMade(const net::HttpRequest& request) {
    // The error is looked at only once the request is done, so a running transfer never counts as
    // refused.
    return request.IsDone() && (request.Error() == net::errors::kMalformedUrl ||
                                request.Error() == net::errors::kUnsupportedProtocol);
}

void LogInfoWithMessage(std::string_view prefix, std::string_view message) {
    std::string line(prefix);
    line.append(message);
    engine::Log::Info(line);
}

// "<Kind>Request ERROR(<url>): <error>.\n <response text>"
void LogRequestError(std::string_view kind, const std::string& url,
                     const net::HttpRequest& request) {
    std::string line(kind);
    line.append(" ERROR(").append(url).append("): ").append(request.Error());
    line.append(".\n ").append(request.Text());
    engine::Log::Error(line);
}

// The condition holds a reference to the request, so the awaiting coroutine must keep the request
// in its frame until the wait ends.
engine::Wait UntilDone(const net::HttpRequest& request) {
    return engine::WaitUntil([&request] { return request.IsDone(); });
}

using Headers = std::map<std::string, std::string>;

void SetHeaders(net::HttpRequest& request, const Headers& headers) {
    for (const auto& [name, value] : headers) {
        request.SetRequestHeader(name, value);
    }
}

// The tasks take everything they use as parameters, copied into their frames: a task handed out
// unstarted may run after the component that made it is gone.

engine::Task TextGet(std::string url, Headers headers, UnityHttp::TextCallback callback) {
    // The request lives in the coroutine's frame, which keeps it alive across the wait below.
    net::HttpRequest request = net::HttpRequest::Get(url);
    SetHeaders(request, headers);
    request.Send();
    co_await UntilDone(request);
    if (Succeeded(request)) {
        if (callback) {
            callback(request.Text());
        }
    } else {
        // Logged whether or not there is a callback, so a failed call without one still leaves a
        // trace.
        engine::Log::Error(request.Error() + "\n" + request.Text());
        if (callback) {
            callback(std::nullopt);
        }
    }
}

// A GET (no body) or POST with a time-out. With a progress callback the request is watched one
// frame at a time, reporting each frame; without one the task simply waits until it is done.
// deliver gets the finished request, or nullptr when it failed (after the error line).
engine::Task Exchange(std::string kind, std::string url, std::optional<std::string> body,
                      Headers headers, std::int32_t timeOut, UnityHttp::ProgressCallback progress,
                      std::function<void(const net::HttpRequest*)> deliver) {
    // The presence of a body decides the method, not its length: an empty JSON text is still sent
    // as a POST. The view refers to the body held in this frame.
    net::HttpRequest request =
        body ? net::HttpRequest::Post(url, std::string_view(*body)) : net::HttpRequest::Get(url);
    // With kNoTimeout the request keeps whatever time-out it was created with.
    if (timeOut != UnityHttp::kNoTimeout) {
        request.SetTimeout(timeOut);
    }
    SetHeaders(request, headers);
    request.Send();
    if (progress) {
        // A request already done after Send skips this loop, so its callback sees no intermediate
        // value and, on success, only the final 1.0.
        while (!request.IsDone()) {
            progress(request.DownloadProgress());
            co_await engine::NextFrame();
        }
    } else {
        co_await UntilDone(request);
    }
    if (!Succeeded(request)) {
        LogRequestError(kind, url, request);
        // The final progress report is skipped on failure, so a value of 1.0 sent from below means
        // success.
        deliver(nullptr);
        co_return;
    }
    // The loop ends without reporting the finished state, so completion is announced here, before
    // the result is delivered.
    if (progress) {
        progress(1.0f);
    }
    // The pointer is good only during this call, as the request goes away with the frame; both
    // deliver functions take the data out at once.
    deliver(&request);
}

engine::Task BytesGet(std::string url, Headers headers, UnityHttp::BytesCallback callback,
                      std::int32_t timeOut, UnityHttp::ProgressCallback progress) {
    // No coroutine itself: it returns the task made by Exchange, and the callback travels inside
    // the deliver function that this task owns.
    return Exchange("GetRequest", std::move(url), std::nullopt, std::move(headers), timeOut,
                    std::move(progress),
                    [callback = std::move(callback)](const net::HttpRequest* done) {
                        if (callback) {
                            callback(done ? std::optional<io::Bytes>(done->Data()) : std::nullopt);
                        }
                    });
}

engine::Task PostText(std::string url, std::string jsonString, Headers headers,
                      UnityHttp::TextCallback callback, std::int32_t timeOut,
                      UnityHttp::ProgressCallback progress) {
    return Exchange("PostRequest", std::move(url), std::move(jsonString), std::move(headers),
                    timeOut, std::move(progress),
                    [callback = std::move(callback)](const net::HttpRequest* done) {
                        if (callback) {
                            // A failure arrives as the kHttpError text rather than as a missing
                            // value, so callers of a post compare against that constant.
                            callback(done ? done->Text() : std::string(UnityHttp::kHttpError));
                        }
                    });
}

engine::Task DownloadBytes(std::string url, UnityHttp::BytesCallback callback) {
    net::HttpRequest request = net::HttpRequest::Get(url);
    request.Send();
    // An address refused on sending is done already and goes straight to the checks without a
    // wait.
    if (!request.IsDone()) {
        co_await UntilDone(request);
    }
    // Tested before success, because an unusable address is the one failure that this task logs
    // and reports to the callback.
    if (CouldNotBeMade(request)) {
        LogInfoWithMessage("UnityHttp.getBytesCoroutine EXCEPTION: ", request.Error());
        if (callback) {
            callback(std::nullopt);
        }
        co_return;
    }
    // Other failures, such as an error status from the server, end the task without a callback or
    // a log line.
    if (Succeeded(request) && callback) {
        callback(request.Data());
    }
}

engine::Task DownloadImage(std::string url, UnityHttp::TextureCallback callback) {
    net::HttpRequest request = net::HttpRequest::Get(url);
    request.Send();
    if (!request.IsDone()) {
        co_await UntilDone(request);
    }
    if (CouldNotBeMade(request)) {
        LogInfoWithMessage("UnityHttp.getImageCoroutine EXCEPTION: ", request.Error());
        if (callback) {
            callback(nullptr);
        }
        co_return;
    }
    // As with the bytes, other failures end quietly; leaving here also avoids creating a texture
    // for them.
    if (!Succeeded(request)) {
        co_return;
    }
    auto texture = engine::Object::CreateAsset<engine::Texture2D>(0, 0);
    texture->LoadImage(request.Data());
    if (callback) {
        callback(texture);
    }
}

// GetBytes and GetImage: the download starts on the registered component; when that fails (no
// component) the error is logged as information after logPrefix and the callback gets nothing.
template <class Callback, class Nothing>
void StartDownload(engine::Task (*download)(std::string, Callback), const std::string& url,
                   const Callback& callback, std::string_view logPrefix, Nothing nothing) {
    // Covers finding the component and starting the task. Whatever the download does in later
    // frames runs after this block has been left, so its failures are handled inside the download
    // task.
    try {
        engine::ObjectPtr<UnityHttp> http = UnityHttp::Instance();
        http->StartTask(download(url, callback));
    } catch (const std::exception& error) {
        LogInfoWithMessage(logPrefix, error.what());
        if (callback) {
            callback(nothing);
        }
    }
}

} // namespace

void UnityHttp::Awake() {
    engine::GameObject::KeepAcrossLoads(&GetGameObject());
    // The component whose Awake ran last becomes the registered one and serves the static forms.
    _instance = GetComponent<UnityHttp>();
    // Goes out with the requests made through GetRequest and PostRequest, GETs included; further
    // entries in requestHeader are sent the same way.
    requestHeader["Content-Type"] = "application/json";
    engine::Log::Info("== UnityHttp.Ready ==");
}

// Gives null, after an error line, until Awake has registered a component or once that component
// is gone.
engine::ObjectPtr<UnityHttp> UnityHttp::Instance() {
    if (!_instance) {
        engine::Log::Error("Awake error");
        return nullptr;
    }
    return _instance;
}

// ---- static forms ----

void UnityHttp::Get(const std::string& url, TextCallback callback) {
    // Call this, like the other Get and Post forms, after Awake has registered the component; only
    // GetBytes and GetImage turn its absence into a callback.
    Instance()->get(url, std::move(callback));
}

void UnityHttp::Get(const std::string& url, BytesCallback callback, std::int32_t timeOut,
                    ProgressCallback progress) {
    Instance()->get(url, std::move(callback), timeOut, std::move(progress));
}

void UnityHttp::Post(const std::string& url, const std::string& jsonString, TextCallback callback) {
    Instance()->post(url, jsonString, std::move(callback), kNoTimeout, nullptr);
}

void UnityHttp::Post(const std::string& url, const std::string& jsonString, TextCallback callback,
                     std::int32_t timeout, ProgressCallback progress) {
    Instance()->post(url, jsonString, std::move(callback), timeout, std::move(progress));
}

void UnityHttp::GetBytes(const std::string& url, BytesCallback callback) {
    StartDownload(&DownloadBytes, url, callback, "UnityHttp.getBytes EXCEPTION: ", std::nullopt);
}

void UnityHttp::GetImage(const std::string& url, TextureCallback callback) {
    StartDownload(&DownloadImage, url, callback, "UnityHttp.getImage EXCEPTION: ", nullptr);
}

// ---- instance forms ----

void UnityHttp::get(const std::string& url, TextCallback callback) {
    StartTask(GetRequest(url, std::move(callback)));
}

void UnityHttp::get(const std::string& url, BytesCallback callback, std::int32_t timeOut,
                    ProgressCallback progress) {
    StartTask(GetRequest(url, std::move(callback), timeOut, std::move(progress)));
}

void UnityHttp::post(const std::string& url, const std::string& jsonString, TextCallback callback,
                     std::int32_t timeOut, ProgressCallback progress) {
    StartTask(PostRequest(url, jsonString, std::move(callback), timeOut, std::move(progress)));
}

// ---- tasks ----

engine::Task UnityHttp::GetRequest(std::string url, TextCallback callback) {
    // The headers are copied at this call, so later changes to requestHeader do not reach a task
    // already made, even one not yet started.
    return TextGet(std::move(url), requestHeader, std::move(callback));
}

engine::Task UnityHttp::GetRequest(std::string url, BytesCallback callback, std::int32_t timeOut,
                                   ProgressCallback progress) {
    return BytesGet(std::move(url), requestHeader, std::move(callback), timeOut,
                    std::move(progress));
}

engine::Task UnityHttp::PostRequest(std::string url, std::string jsonString, TextCallback callback,
                                    std::int32_t timeOut, ProgressCallback progress) {
    return PostText(std::move(url), std::move(jsonString), requestHeader, std::move(callback),
                    timeOut, std::move(progress));
}
