// An in-process HTTP server on 127.0.0.1 (cpp-httplib in a thread) for the HTTP client tests.
// Register routes on Http(), then Start(). Handlers that stall poll Stopping() so that the server
// ends. Header-only, shared by the test folders.
#pragma once

#include "platform/net/HttpClient.h"
#include "tests/support/ListenBacklog.h"

#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <functional>
#include <httplib.h>
#include <netinet/in.h>
#include <stdexcept>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace loopback {

class LoopbackServer {
public:
    LoopbackServer() {
        // Enough handler threads that kept-alive connections of concurrent tests never queue.
        m_server.new_task_queue = [] {
            return new httplib::ThreadPool(64);
        };
        // Clients still holding connections must not keep Stop waiting long.
        m_server.set_keep_alive_timeout(1);
    }
    ~LoopbackServer() { Stop(); }
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    httplib::Server& Http() { return m_server; }

    void Start() {
        m_port = m_server.bind_to_any_port("127.0.0.1");
        if (m_port <= 0)
            throw std::runtime_error("cannot bind a loopback port");
        WidenBacklog(m_port);
        m_thread = std::thread([this] { m_server.listen_after_bind(); });
        for (int i = 0; i < 2000 && !m_server.is_running(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }

    void Stop() {
        m_stopping = true;
        if (m_thread.joinable()) {
            m_server.stop();
            m_thread.join();
        }
    }

    bool Stopping() const { return m_stopping; }
    int Port() const { return m_port; }
    std::string Url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(m_port) + path;
    }

    // Sleeps up to the given time, ending early when the server stops.
    void Nap(std::chrono::milliseconds time) const {
        auto end = std::chrono::steady_clock::now() + time;
        while (!m_stopping && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }

private:
    httplib::Server m_server;
    std::thread m_thread;
    int m_port = 0;
    std::atomic<bool> m_stopping{false};
};

// Pumps the client, as the frame loop would (with a short frame), until the predicate holds or
// the time limit passes; returns whether it held.
inline bool PumpUntil(net::HttpClient& client, const std::function<bool()>& done,
                      std::chrono::milliseconds limit = std::chrono::seconds(10),
                      const std::function<void()>& eachFrame = {}) {
    auto end = std::chrono::steady_clock::now() + limit;
    for (;;) {
        client.Pump();
        if (eachFrame)
            eachFrame();
        if (done())
            return true;
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

// A loopback port with nothing listening on it.
inline int ClosedPort() {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    socklen_t len = sizeof addr;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    ::close(fd);
    return ntohs(addr.sin_port);
}

} // namespace loopback
