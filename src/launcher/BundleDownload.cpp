/*
 * Runs one bundle read as a small state machine in a State that all copies of a handle share. Send
 * either settles the read from the cache or hands it to the HTTP request. The body of a finished
 * request is opened lazily, the first time Succeeded, Error or Bundle asks for it. The connection
 * and protocol checks look at the request alone and do not trigger that opening.
 */
#include "src/launcher/BundleDownload.h"

#include "platform/engine/Log.h"
#include "platform/net/BundleCache.h"

// `finished` means that bundle and error are final. `cacheHit` means that Send returned without
// sending the request, so the request's state must not be consulted.
struct BundleDownload::State {
    std::string url;
    std::optional<std::uint32_t> version;
    std::optional<net::HttpRequest> request;
    bool cacheHit = false;
    bool finished = false;
    std::string error;
    engine::ObjectPtr<engine::AssetBundle> bundle;
};

BundleDownload BundleDownload::Plain(std::string url) {
    auto state = std::make_shared<State>();
    state->url = std::move(url);
    state->request.emplace(net::HttpRequest::Get(state->url));
    return BundleDownload(std::move(state));
}

BundleDownload BundleDownload::Cached(std::string url, std::uint32_t version) {
    // The request is built for a cached read too: Send falls back to it when the cache has no
    // usable file.
    BundleDownload download = Plain(std::move(url));
    download.m_state->version = version;
    return download;
}

void BundleDownload::SetTimeout(int seconds) {
    m_state->request->SetTimeout(seconds);
}

void BundleDownload::Send() {
    State& s = *m_state;
    if (s.version) {
        if (const auto file = net::BundleCache::Default().Find(s.url, *s.version)) {
            std::string error;
            s.bundle = engine::AssetBundle::TryLoadFromFile(*file, error);
            if (s.bundle) {
                s.cacheHit = true;
                s.finished = true;
                return;
            }
            // A cached file that no longer opens is worth nothing: fetch it again.
            engine::Log::Warning("Cached bundle of " + s.url + " does not open (" + error +
                                 "); downloading it again");
            net::BundleCache::Default().Drop(s.url);
        }
    }
    s.request->Send();
}

void BundleDownload::Abort() {
    if (!m_state->cacheHit) {
        m_state->request->Abort();
    }
}

bool BundleDownload::IsDone() const {
    return m_state->cacheHit || m_state->request->IsDone();
}

float BundleDownload::DownloadProgress() const {
    return m_state->cacheHit ? 1.0f : m_state->request->DownloadProgress();
}

void BundleDownload::Finish() const {
    State& s = *m_state;
    // The accessors call this freely: it does nothing while the read is running and nothing once
    // the outcome is settled, so the body is opened at most once.
    if (s.finished || !IsDone()) {
        return;
    }
    s.finished = true;
    if (s.request->Result() != net::RequestResult::Success) {
        s.error = s.request->Error();
        return;
    }
    io::Bytes body = s.request->Data();
    if (s.version) {
        try {
            // Stored before the move below gives the body away. A failed store costs only the
            // cache entry; the bundle still opens from memory.
            net::BundleCache::Default().Store(s.url, *s.version, body);
        } catch (const engine::IOException& e) {
            engine::Log::Warning(std::string("Bundle not cached: ") + e.what());
        }
    }
    s.bundle = engine::AssetBundle::TryLoadFromMemory(std::move(body), s.url, s.error);
    if (!s.bundle && s.version) {
        // The body was stored before it was known to open, so a bad one is taken out again;
        // otherwise the next Send would find it.
        net::BundleCache::Default().Drop(s.url);
    }
}

bool BundleDownload::Succeeded() const {
    Finish();
    return m_state->finished && m_state->error.empty() && m_state->bundle;
}

bool BundleDownload::ConnectionFailed() const {
    return !m_state->cacheHit && IsDone() &&
           m_state->request->Result() == net::RequestResult::ConnectionError;
}

bool BundleDownload::ProtocolFailed() const {
    return !m_state->cacheHit && IsDone() &&
           m_state->request->Result() == net::RequestResult::ProtocolError;
}

const std::string& BundleDownload::Error() const {
    Finish();
    return m_state->error;
}

const std::string& BundleDownload::Url() const {
    return m_state->url;
}

engine::ObjectPtr<engine::AssetBundle> BundleDownload::Bundle() const {
    Finish();
    return m_state->bundle;
}
