/*
 * Runs an HTTP server on a free loopback port in a background thread for as long as a Server
 * object lives. The constructor registers the handlers, binds, and returns once the server is
 * running; the destructor releases stalled responses and joins the thread. Serve wraps one such
 * object for a standalone process and polls for a signal or the time limit.
 */
#include "bench/net/BenchServer.h"

#include "tests/support/ListenBacklog.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <fstream>
#include <httplib.h>
#include <stdexcept>
#include <thread>

namespace benchserver {
namespace {

volatile std::sig_atomic_t g_signalled = 0;

} // namespace

struct Server::Impl {
    httplib::Server http;
    std::thread thread;
    std::atomic<bool> stopping{false};
    int port = 0;
    std::string blob = std::string(kBlobSize, 'b');
};

Server::Server() : m_impl(std::make_unique<Impl>()) {
    auto& impl = *m_impl;
    impl.http.new_task_queue = [] {
        // A stalled response occupies its pool thread until shutdown: 12 of them leave 20 threads
        // for other connections.
        return new httplib::ThreadPool(32);
    };
    impl.http.set_keep_alive_max_count(1'000'000);
    impl.http.Get(R"(/blob/(\d+))", [&impl](const httplib::Request&, httplib::Response& res) {
        res.set_content(impl.blob, "application/octet-stream");
    });
    impl.http.Get("/small", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("small", "text/plain");
    });
    impl.http.Get("/stall", [&impl](const httplib::Request&, httplib::Response& res) {
        res.set_chunked_content_provider(
            "application/octet-stream", [&impl](size_t offset, httplib::DataSink& sink) {
                // offset counts the bytes already sent: 0 on the first call, 1 on the next, which
                // then waits below.
                if (offset == 0)
                    return sink.write("s", 1);
                while (!impl.stopping)
                    std::this_thread::sleep_for(std::chrono::milliseconds(5));
                return false;
            });
    });
    impl.port = impl.http.bind_to_any_port("127.0.0.1");
    if (impl.port <= 0)
        throw std::runtime_error("cannot bind a loopback port");
    loopback::WidenBacklog(impl.port);
    impl.thread = std::thread([&impl] { impl.http.listen_after_bind(); });
    while (!impl.http.is_running())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

Server::~Server() {
    // Must precede the join: a stalled handler leaves its loop only on this flag, and the
    // listening thread waits for the pool's handlers.
    m_impl->stopping = true;
    m_impl->http.stop();
    m_impl->thread.join();
}

int Server::Port() const {
    return m_impl->port;
}

std::string Server::BaseUrl() const {
    return "http://127.0.0.1:" + std::to_string(Port());
}

int Serve(const std::string& portFile, int maxSeconds) {
    std::signal(SIGTERM, [](int) { g_signalled = 1; });
    std::signal(SIGINT, [](int) { g_signalled = 1; });
    Server server;
    {
        std::ofstream out(portFile + ".tmp");
        out << server.Port() << "\n";
    }
    // Renamed only after the stream is closed, so a reader polling for portFile doesn't find it
    // still empty.
    std::rename((portFile + ".tmp").c_str(), portFile.c_str());
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(maxSeconds);
    while (!g_signalled && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    return 0;
}

} // namespace benchserver
