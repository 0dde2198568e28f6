// The end-to-end tests' resource and info server: serves a content folder on 127.0.0.1 like the
// player's own server, and can be told, per path, to misbehave for its next requests - answer an
// error status, stall after some bytes, drop the connection after the headers, or cut the body
// short of its announced length. Counts requests per path (query left out).
#pragma once

#include "apps/player/ContentServer.h"
#include "platform/io/File.h"
#include "tests/net/LoopbackServer.h"

#include <algorithm>
#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace e2e {

enum class Fault {
    Status,   // answer `status` with a short body
    Stall,    // send `bytes` of the body, then nothing until released (or the client leaves)
    Drop,     // send the headers, then close
    Truncate, // announce the whole length, send `bytes`, then close
    Endless,  // a chunked body of `bytes`-sized chunks that never ends (until the client leaves)
};

struct Rule {
    Fault fault = Fault::Status;
    int status = 500;
    std::size_t bytes = 0;
    int times = 1; // requests it applies to; negative: all
};

class ScriptedServer {
public:
    explicit ScriptedServer(std::string root) : m_root(std::move(root)) {
        m_server.Http().Get(".*",
                            [this](const httplib::Request& request, httplib::Response& response) {
                                Answer(request, response);
                            });
    }
    ~ScriptedServer() { Stop(); }

    void Start() { m_server.Start(); }
    void Stop() {
        Release();
        m_server.Stop();
    }
    std::string Url() const { return m_server.Url(""); }

    void SetRule(const std::string& path, Rule rule) {
        std::lock_guard lock(m_mutex);
        m_rules[path] = rule;
    }
    // Lets stalled answers go on with the rest of their body.
    void Release() {
        std::lock_guard lock(m_mutex);
        m_released = true;
    }
    int Hits(const std::string& path) const {
        std::lock_guard lock(m_mutex);
        const auto it = m_hits.find(path);
        return it == m_hits.end() ? 0 : it->second;
    }
    // Requests that are stalled right now.
    int Stalled() const { return m_stalled.load(); }

private:
    void Answer(const httplib::Request& request, httplib::Response& response) {
        std::optional<Rule> rule;
        {
            std::lock_guard lock(m_mutex);
            ++m_hits[request.path];
            const auto it = m_rules.find(request.path);
            if (it != m_rules.end() && it->second.times != 0) {
                rule = it->second;
                if (it->second.times > 0) {
                    --it->second.times;
                }
            }
        }
        const std::optional<std::string> file = player::ServedFile(m_root, request.path);
        if (!file) {
            response.status = 404;
            response.set_content("Not found", "text/plain");
            return;
        }
        auto body = std::make_shared<std::string>(io::File::ReadAllText(*file));
        if (!rule) {
            response.set_content(*body, "application/octet-stream");
            return;
        }
        switch (rule->fault) {
        case Fault::Status:
            response.status = rule->status;
            response.set_content("scripted error", "text/plain");
            return;
        case Fault::Drop:
            response.set_content_provider(
                body->size(), "application/octet-stream",
                [](std::size_t, std::size_t, httplib::DataSink&) { return false; });
            return;
        case Fault::Endless: {
            auto chunk = std::make_shared<std::string>(std::max<std::size_t>(rule->bytes, 1), 'x');
            response.set_chunked_content_provider(
                "application/octet-stream", [this, chunk](std::size_t, httplib::DataSink& sink) {
                    return !m_server.Stopping() && sink.is_writable() &&
                           sink.write(chunk->data(), chunk->size());
                });
            return;
        }
        case Fault::Truncate:
        case Fault::Stall: {
            const std::size_t cut = std::min(rule->bytes, body->size());
            const bool stall = rule->fault == Fault::Stall;
            response.set_content_provider(
                body->size(), "application/octet-stream",
                [this, body, cut, stall](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                    if (offset < cut) {
                        return sink.write(body->data() + offset, cut - offset);
                    }
                    if (!stall) {
                        return false;
                    }
                    ++m_stalled;
                    while (!IsReleased() && !m_server.Stopping() && sink.is_writable()) {
                        m_server.Nap(std::chrono::milliseconds(5));
                    }
                    --m_stalled;
                    if (!IsReleased() || !sink.is_writable()) {
                        return false;
                    }
                    return sink.write(body->data() + offset, body->size() - offset);
                });
            return;
        }
        }
    }

    bool IsReleased() const {
        std::lock_guard lock(m_mutex);
        return m_released;
    }

    std::string m_root;
    loopback::LoopbackServer m_server;
    mutable std::mutex m_mutex;
    std::map<std::string, Rule> m_rules;
    std::map<std::string, int> m_hits;
    bool m_released = false;
    std::atomic<int> m_stalled{0};
};

} // namespace e2e
