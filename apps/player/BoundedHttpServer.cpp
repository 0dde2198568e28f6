#include "apps/player/BoundedHttpServer.h"

#include "platform/engine/Log.h"

#include <algorithm>
#include <arpa/inet.h>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <netinet/in.h>
#include <poll.h>
#include <string>
#include <string_view>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace player {

struct BoundedHttpServer::Connection {
    socket_t socket;
    Clock::time_point accepted;
    Clock::time_point requestDeadline;  // from its acceptance: waiting for a worker counts
    std::atomic<bool> answering{false}; // the request has been read whole
    bool queued = true;                 // waiting for a worker; guarded by the server's mutex
    bool closed = false;                // shut down early; guarded by the server's mutex
};

namespace {

using Clock = std::chrono::steady_clock;

// How long a new connection may take to send its request head before it counts as slow: on
// loopback a client sends it within microseconds of connecting, even on a loaded machine well
// within this.
constexpr auto kGrace = std::chrono::milliseconds(250);

// Whether the whole request head of a connection waiting for a worker has arrived (it then
// waits for the server, not the server for it).
bool HeadArrived(socket_t sock) {
    char buffer[CPPHTTPLIB_HEADER_MAX_LENGTH];
    const ssize_t n = ::recv(sock, buffer, sizeof buffer, MSG_PEEK | MSG_DONTWAIT);
    return n > 0 && std::string_view(buffer, static_cast<std::size_t>(n)).find("\r\n\r\n") !=
                        std::string_view::npos;
}

// The socket as httplib reads and writes it, every wait bounded by the connection's limits.
class BoundedStream final : public httplib::Stream {
public:
    BoundedStream(const BoundedHttpServer::Connection& connection,
                  std::chrono::milliseconds silence)
        : m_connection(connection), m_silence(silence) {}

    bool is_readable() const override { return Wait(POLLIN, ReadWait()); }
    bool is_writable() const override { return Wait(POLLOUT, m_silence); }

    ssize_t read(char* ptr, size_t size) override {
        if (!is_readable()) {
            return -1;
        }
        return Retry([&] { return ::recv(m_connection.socket, ptr, size, 0); });
    }
    ssize_t write(const char* ptr, size_t size) override {
        if (!is_writable()) {
            return -1;
        }
        return Retry([&] { return ::send(m_connection.socket, ptr, size, MSG_NOSIGNAL); });
    }

    void get_remote_ip_and_port(std::string& ip, int& port) const override {
        Address(::getpeername, ip, port);
    }
    void get_local_ip_and_port(std::string& ip, int& port) const override {
        Address(::getsockname, ip, port);
    }
    socket_t socket() const override { return m_connection.socket; }

private:
    // Until the request is read whole, a read waits no longer than its deadline.
    std::chrono::milliseconds ReadWait() const {
        if (m_connection.answering) {
            return m_silence;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            m_connection.requestDeadline - Clock::now());
        return std::clamp(left, std::chrono::milliseconds(0), m_silence);
    }

    bool Wait(short events, std::chrono::milliseconds limit) const {
        pollfd fd{m_connection.socket, events, 0};
        const auto end = Clock::now() + limit;
        for (;;) {
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now());
            const int ready =
                ::poll(&fd, 1, static_cast<int>(std::max<long long>(0, left.count())));
            if (ready >= 0 || errno != EINTR) {
                return ready > 0 && (fd.revents & events) != 0;
            }
        }
    }

    template <class Call> static ssize_t Retry(Call call) {
        ssize_t n;
        do {
            n = call();
        } while (n < 0 && errno == EINTR);
        return n;
    }

    template <class Query> void Address(Query query, std::string& ip, int& port) const {
        sockaddr_storage address{};
        socklen_t length = sizeof address;
        ip.clear();
        port = 0;
        if (query(m_connection.socket, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
            return;
        }
        char text[INET6_ADDRSTRLEN] = {};
        if (address.ss_family == AF_INET) {
            const auto& v4 = reinterpret_cast<const sockaddr_in&>(address);
            ::inet_ntop(AF_INET, &v4.sin_addr, text, sizeof text);
            port = ntohs(v4.sin_port);
        } else if (address.ss_family == AF_INET6) {
            const auto& v6 = reinterpret_cast<const sockaddr_in6&>(address);
            ::inet_ntop(AF_INET6, &v6.sin6_addr, text, sizeof text);
            port = ntohs(v6.sin6_port);
        }
        ip = text;
    }

    const BoundedHttpServer::Connection& m_connection;
    std::chrono::milliseconds m_silence;
};

} // namespace

BoundedHttpServer::BoundedHttpServer(ConnectionLimits limits) : m_limits(limits) {
    m_limits.workers = std::max<std::size_t>(1, m_limits.workers);
}

BoundedHttpServer::~BoundedHttpServer() {
    Stop();
}

int BoundedHttpServer::BindToAnyPort(const std::string& host) {
    const int port = bind_to_any_port(host);
    if (port > 0 && ::listen(svr_sock_, SOMAXCONN) != 0) {
        return -1;
    }
    return port;
}

void BoundedHttpServer::Start() {
    m_stopping = false;
    for (std::size_t i = 0; i < m_limits.workers; ++i) {
        m_workers.emplace_back([this] { Work(); });
    }
    m_acceptor = std::thread([this] { AcceptLoop(); });
}

void BoundedHttpServer::Stop() {
    {
        const std::lock_guard lock(m_mutex);
        m_stopping = true;
        for (const auto& connection : m_open) {
            connection->closed = true;
            ::shutdown(connection->socket, SHUT_RDWR);
        }
    }
    m_queued.notify_all();
    if (m_acceptor.joinable()) {
        m_acceptor.join();
    }
    for (std::thread& worker : m_workers) {
        worker.join();
    }
    m_workers.clear();
    if (const socket_t listening = svr_sock_.exchange(INVALID_SOCKET);
        listening != INVALID_SOCKET) {
        ::close(listening);
    }
}

void BoundedHttpServer::AcceptLoop() {
    bool acceptFailing = false;
    for (;;) {
        {
            const std::lock_guard lock(m_mutex);
            if (m_stopping) {
                return;
            }
        }
        // A short wait, so that Stop is seen soon.
        pollfd fd{svr_sock_, POLLIN, 0};
        if (::poll(&fd, 1, 50) <= 0) {
            continue;
        }
        const socket_t sock = ::accept4(svr_sock_, nullptr, nullptr, SOCK_CLOEXEC);
        if (sock != INVALID_SOCKET) {
            acceptFailing = false;
            Admit(sock);
        } else if (errno != EINTR && errno != EAGAIN && errno != ECONNABORTED) {
            // Out of descriptors, say: the connection stays queued and poll answers at once, so
            // back off instead of spinning, and say so once while it lasts.
            if (!acceptFailing) {
                engine::Log::Warning(std::string("Content server: accept failed: ") +
                                     std::strerror(errno));
                acceptFailing = true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
}

void BoundedHttpServer::Admit(socket_t sock) {
    auto connection = std::make_shared<Connection>();
    connection->socket = sock;
    connection->accepted = Clock::now();
    connection->requestDeadline = connection->accepted + m_limits.requestTime;
    {
        const std::lock_guard lock(m_mutex);
        if (m_stopping) {
            ::close(sock);
            return;
        }
        std::size_t open = 0;
        for (const auto& other : m_open) {
            open += other->closed ? 0 : 1;
        }
        // Room for the new one: the oldest that are still sending their requests go.
        const Clock::time_point now = Clock::now();
        for (const auto& other : m_open) {
            if (open < m_limits.workers) {
                break;
            }
            if (IsSlow(*other, now)) {
                other->closed = true;
                ::shutdown(other->socket, SHUT_RDWR);
                --open;
            }
        }
        m_open.push_back(connection);
        m_queue.push_back(connection);
    }
    m_queued.notify_one();
}

bool BoundedHttpServer::IsSlow(const Connection& connection, Clock::time_point now) {
    if (connection.closed || connection.answering || now - connection.accepted < kGrace) {
        return false;
    }
    // Served and still reading after the grace, or waiting without its whole request head.
    return !connection.queued || !HeadArrived(connection.socket);
}

void BoundedHttpServer::Work() {
    for (;;) {
        std::shared_ptr<Connection> connection;
        {
            std::unique_lock lock(m_mutex);
            m_queued.wait(lock, [this] { return m_stopping || !m_queue.empty(); });
            if (m_queue.empty()) {
                return; // stopping, nothing left to close
            }
            connection = std::move(m_queue.front());
            m_queue.pop_front();
            connection->queued = false;
        }
        Serve(*connection);
        Finish(connection);
    }
}

void BoundedHttpServer::Serve(Connection& connection) {
    {
        const std::lock_guard lock(m_mutex);
        if (connection.closed) {
            return;
        }
    }
    BoundedStream stream(connection, m_limits.silence);
    bool closed = false;
    // The request is read whole once its handlers are set up: from then on it is being answered
    // and no longer counts against the request's time or as a connection to close for room.
    process_request(stream, true, closed, [&](httplib::Request&) { connection.answering = true; });
}

void BoundedHttpServer::Finish(const std::shared_ptr<Connection>& connection) {
    {
        const std::lock_guard lock(m_mutex);
        m_open.remove(connection);
    }
    ::shutdown(connection->socket, SHUT_RDWR);
    ::close(connection->socket);
}

} // namespace player
