// One asset-bundle read for the launcher: the body of a URL (http(s), file:// or an in-package
// jar:file:// URL) fetched by the HTTP client and opened as a bundle; with a version, answered
// from the versioned bundle cache when it holds that URL at that version, and stored there when
// downloaded. A cheap handle (copies share one read) that a task polls or waits on.
#pragma once

#include "platform/engine/AssetBundle.h"
#include "platform/engine/ObjectPtr.h"
#include "platform/net/HttpRequest.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

class BundleDownload {
public:
    // Reads the URL and opens its body as a bundle.
    static BundleDownload Plain(std::string url);
    // The same through the default bundle cache, keyed by `url` and `version`.
    static BundleDownload Cached(std::string url, std::uint32_t version);

    // Whole-read time-out in seconds, before Send.
    void SetTimeout(int seconds);
    // Starts the read; a cache hit is done at once.
    void Send();
    // Ends a read in flight: done, a connection failure, "Request aborted".
    void Abort();

    bool IsDone() const;
    // 0 to 1; 1 for a cache hit.
    float DownloadProgress() const;
    // Done, and a bundle was opened (Bundle() holds it until it is taken or unloaded).
    bool Succeeded() const;
    // Done without any usable answer (refused, reset, time-out, aborted, a local read failed).
    bool ConnectionFailed() const;
    // Done with an HTTP error status.
    bool ProtocolFailed() const;
    // Empty on success; the request's error, or why the body did not open as a bundle.
    const std::string& Error() const;
    const std::string& Url() const;
    engine::ObjectPtr<engine::AssetBundle> Bundle() const;

private:
    struct State;
    explicit BundleDownload(std::shared_ptr<State> state) : m_state(std::move(state)) {}
    // Opens the finished request's body once, storing it in the cache first for cached reads.
    void Finish() const;

    std::shared_ptr<State> m_state;
};
