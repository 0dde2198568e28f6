#include "src/foundation/UnityHttp.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/net/ErrorText.h"
#include "platform/net/HttpRequest.h"

#include <exception>
#include <map>
#include <string>
#include <utility>

namespace {

bool Succeeded(const net::HttpRequest& request) {
    return request.Result() == net::RequestResult::Success;
}

// A request whose address the client could not even use: it is done as soon as it is sent.
bool CouldNotBeMade(const net::HttpRequest& request) {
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
    net::HttpRequest request = net::HttpRequest::Get(url);
    SetHeaders(request, headers);
    request.Send();
    co_await UntilDone(request);
    if (Succeeded(request)) {
        if (callback) {
            callback(request.Text());
        }
    } else {
        engine::Log::Error(request.Error() + "\n" + request.Text());
        if (callback) {
            callback(std::nullopt);
        }
    }
}

engine::Task BytesGet(std::string url, Headers headers, UnityHttp::BytesCallback callback,
                      std::int32_t timeOut, UnityHttp::ProgressCallback progress) {
    net::HttpRequest request = net::HttpRequest::Get(url);
    if (timeOut != UnityHttp::kNoTimeout) {
        request.SetTimeout(timeOut);
    }
    SetHeaders(request, headers);
    request.Send();
    if (progress) {
        while (!request.IsDone()) {
            progress(request.DownloadProgress());
            co_await engine::NextFrame();
        }
    } else {
        co_await UntilDone(request);
    }
    if (Succeeded(request)) {
        if (progress) {
            progress(1.0f);
        }
        if (callback) {
            callback(request.Data());
        }
    } else {
        LogRequestError("GetRequest", url, request);
        if (callback) {
            callback(std::nullopt);
        }
    }
}

engine::Task PostText(std::string url, std::string jsonString, Headers headers,
                      UnityHttp::TextCallback callback, std::int32_t timeOut,
                      UnityHttp::ProgressCallback progress) {
    net::HttpRequest request = net::HttpRequest::Post(url, std::string_view(jsonString));
    if (timeOut != UnityHttp::kNoTimeout) {
        request.SetTimeout(timeOut);
    }
    SetHeaders(request, headers);
    request.Send();
    if (progress) {
        while (!request.IsDone()) {
            progress(request.DownloadProgress());
            co_await engine::NextFrame();
        }
    } else {
        co_await UntilDone(request);
    }
    if (Succeeded(request)) {
        if (progress) {
            progress(1.0f);
        }
        if (callback) {
            callback(request.Text());
        }
    } else {
        LogRequestError("PostRequest", url, request);
        if (callback) {
            callback(std::string(UnityHttp::kHttpError));
        }
    }
}

engine::Task DownloadBytes(std::string url, UnityHttp::BytesCallback callback) {
    net::HttpRequest request = net::HttpRequest::Get(url);
    request.Send();
    if (CouldNotBeMade(request)) {
        LogInfoWithMessage("UnityHttp.getBytesCoroutine EXCEPTION: ", request.Error());
        if (callback) {
            callback(std::nullopt);
        }
        co_return;
    }
    co_await UntilDone(request);
    if (Succeeded(request) && callback) {
        callback(request.Data());
    }
}

engine::Task DownloadImage(std::string url, UnityHttp::TextureCallback callback) {
    net::HttpRequest request = net::HttpRequest::Get(url);
    request.Send();
    if (CouldNotBeMade(request)) {
        LogInfoWithMessage("UnityHttp.getImageCoroutine EXCEPTION: ", request.Error());
        if (callback) {
            callback(nullptr);
        }
        co_return;
    }
    co_await UntilDone(request);
    if (!Succeeded(request)) {
        co_return;
    }
    auto texture = engine::Object::CreateAsset<engine::Texture2D>(0, 0);
    texture->LoadImage(request.Data());
    if (callback) {
        callback(texture);
    }
}

} // namespace

void UnityHttp::Awake() {
    engine::GameObject::KeepAcrossLoads(&GetGameObject());
    _instance = GetComponent<UnityHttp>();
    requestHeader["Content-Type"] = "application/json";
    engine::Log::Info("== UnityHttp.Ready ==");
}

engine::ObjectPtr<UnityHttp> UnityHttp::Instance() {
    if (!_instance) {
        engine::Log::Error("Awake error");
        return nullptr;
    }
    return _instance;
}

// ---- static forms ----

void UnityHttp::Get(const std::string& url, TextCallback callback) {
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
    try {
        engine::ObjectPtr<UnityHttp> http = Instance();
        http->StartTask(DownloadBytes(url, callback));
    } catch (const std::exception& error) {
        LogInfoWithMessage("UnityHttp.getBytes EXCEPTION: ", error.what());
        if (callback) {
            callback(std::nullopt);
        }
    }
}

void UnityHttp::GetImage(const std::string& url, TextureCallback callback) {
    try {
        engine::ObjectPtr<UnityHttp> http = Instance();
        http->StartTask(DownloadImage(url, callback));
    } catch (const std::exception& error) {
        LogInfoWithMessage("UnityHttp.getImage EXCEPTION: ", error.what());
        if (callback) {
            callback(nullptr);
        }
    }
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
