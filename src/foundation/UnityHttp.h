// The game logic's HTTP request component: text and byte GETs, JSON POSTs with a time-out and a
// progress callback, and plain byte (and image) downloads. Each request is a frame-stepped task
// on the registered component, over the platform's HTTP client; every callback, progress calls
// included, runs on the main thread. The component's object is placed in a scene or added by the
// game logic and survives scene loads.
#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/ObjectPtr.h"
#include "platform/engine/Task.h"
#include "platform/engine/assets/Texture2D.h"
#include "platform/io/Bytes.h"

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>

class UnityHttp : public engine::Behaviour {
public:
    // Receives the response text, nothing (std::nullopt) for a failed GET, "HTTP_ERROR" for a
    // failed POST.
    using TextCallback = std::function<void(std::optional<std::string> text)>;
    // Receives the response bytes, or nothing for a failed GET.
    using BytesCallback = std::function<void(std::optional<io::Bytes> bytes)>;
    // Receives the downloaded image, or a missing handle when the download could not be made.
    using TextureCallback = std::function<void(engine::ObjectPtr<engine::Texture2D> texture)>;
    // Receives the download progress, a fraction from 0 to 1.
    using ProgressCallback = std::function<void(float fraction)>;

    // The answer of a POST that failed.
    static constexpr const char* kHttpError = "HTTP_ERROR";
    // A time-out argument that leaves the client's default (no time-out).
    static constexpr std::int32_t kNoTimeout = -1;

    UnityHttp() = default;

    // The registered component; when there is none (never made, or destroyed) the error line
    // "Awake error" is logged and a missing handle comes back.
    static engine::ObjectPtr<UnityHttp> Instance();

    // Each starts its task on Instance(); the task's first step runs inside the call. Every
    // callback is optional. Without a registered component, Get and Post log "Awake error" and
    // throw engine::NullReferenceException; GetBytes and GetImage log and call back with nothing.
    //
    // GET with the header table; the text, or nothing on failure (logged as an error).
    static void Get(const std::string& url, TextCallback callback);
    // GET with the header table; timeOut in seconds, kNoTimeout for none. With a progress
    // callback, progress is reported once per frame until done, then 1 on success. The bytes,
    // or nothing on failure (logged as "GetRequest ERROR(<url>): ...").
    static void Get(const std::string& url, BytesCallback callback, std::int32_t timeOut,
                    ProgressCallback progress);
    // POST of the UTF-8 text with the header table; the response text, or "HTTP_ERROR" on
    // failure (logged as "PostRequest ERROR(<url>): ...").
    static void Post(const std::string& url, const std::string& jsonString, TextCallback callback);
    static void Post(const std::string& url, const std::string& jsonString, TextCallback callback,
                     std::int32_t timeout, ProgressCallback progress);
    // Plain GET (no header, no time-out); the bytes on success. A failed download is silent: the
    // callback is not called. An address that cannot be requested at all calls back with nothing.
    static void GetBytes(const std::string& url, BytesCallback callback);
    // The same, decoding the bytes as a PNG or JPEG image into a new texture (an asset of the
    // running player) that takes the image's size; bytes that are no image leave it 0 x 0.
    static void GetImage(const std::string& url, TextureCallback callback);

    // The same tasks, started on this component.
    void get(const std::string& url, TextCallback callback);
    void get(const std::string& url, BytesCallback callback, std::int32_t timeOut,
             ProgressCallback progress);
    void post(const std::string& url, const std::string& jsonString, TextCallback callback,
              std::int32_t timeOut, ProgressCallback progress);

    // The tasks themselves, not started, for the caller to run (StartTask on a host).
    engine::Task GetRequest(std::string url, TextCallback callback);
    engine::Task GetRequest(std::string url, BytesCallback callback, std::int32_t timeOut,
                            ProgressCallback progress);
    engine::Task PostRequest(std::string url, std::string jsonString, TextCallback callback,
                             std::int32_t timeOut, ProgressCallback progress);

protected:
    // Keeps the object across scene loads, registers the component, fills the header table.
    void Awake() override;

private:
    static inline engine::ObjectPtr<UnityHttp> _instance;
    // Header name -> value sent with the text GET, the byte GET and the POST; holds
    // "Content-Type: application/json" once the component is awake.
    std::map<std::string, std::string> requestHeader;
};
