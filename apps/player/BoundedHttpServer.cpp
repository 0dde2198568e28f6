#include "apps/player/BoundedHttpServer.h"

#include <algorithm>
#include <arpa/inet.h>
#include <atomic>
#include <cerrno>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace player {

using Clock = std::chrono::steady_clock;

struct BoundedHttpServer::Connection {
    socket_t socket;
    Clock::time_point requestDeadline;
    std::atomic<bool> answering{false}; // the request has been read whole
    bool closedEarly = false;           // guarded by the server's mutex
};

namespace {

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

// The workers of one listening run: httplib's pool, with room made before each new connection.
class ConnectionQueue final : public httplib::TaskQueue {
public:
    explicit ConnectionQueue(BoundedHttpServer& server)
        : m_server(server), m_pool(server.m_limits.workers) {}
    void enqueue(std::function<void()> fn) override {
        m_server.MakeRoom();
        m_pool.enqueue(std::move(fn));
    }
    void shutdown() override { m_pool.shutdown(); }

private:
    BoundedHttpServer& m_server;
    httplib::ThreadPool m_pool;
};

BoundedHttpServer::BoundedHttpServer(ConnectionLimits limits) : m_limits(limits) {
    m_limits.workers = std::max<std::size_t>(1, m_limits.workers);
    new_task_queue = [this] {
        return new ConnectionQueue(*this);
    };
}

int BoundedHttpServer::BindToAnyPort(const std::string& host) {
    const int port = bind_to_any_port(host);
    if (port > 0 && ::listen(svr_sock_, SOMAXCONN) != 0) {
        return -1;
    }
    return port;
}

void BoundedHttpServer::CloseAll() {
    const std::lock_guard lock(m_mutex);
    m_closing = true;
    for (const auto& connection : m_open) {
        ::shutdown(connection->socket, SHUT_RDWR);
    }
}

void BoundedHttpServer::MakeRoom() {
    const std::lock_guard lock(m_mutex);
    ++m_jobs;
    for (const auto& connection : m_open) {
        if (m_jobs - m_closed <= m_limits.workers) {
            break;
        }
        if (!connection->answering && !connection->closedEarly) {
            connection->closedEarly = true;
            ++m_closed;
            ::shutdown(connection->socket, SHUT_RDWR);
        }
    }
}

std::shared_ptr<BoundedHttpServer::Connection> BoundedHttpServer::Open(socket_t sock) {
    auto connection = std::make_shared<Connection>();
    connection->socket = sock;
    connection->requestDeadline = Clock::now() + m_limits.requestTime;
    const std::lock_guard lock(m_mutex);
    if (m_closing) {
        ::shutdown(sock, SHUT_RDWR);
    }
    m_open.push_back(connection);
    return connection;
}

void BoundedHttpServer::Finish(const std::shared_ptr<Connection>& connection) {
    const std::lock_guard lock(m_mutex);
    m_open.remove(connection);
    --m_jobs;
    if (connection->closedEarly) {
        --m_closed;
    }
}

bool BoundedHttpServer::process_and_close_socket(socket_t sock) {
    const std::shared_ptr<Connection> connection = Open(sock);
    BoundedStream stream(*connection, m_limits.silence);
    bool closed = false;
    // The request is read whole once its handlers are set up: from then on it is being answered
    // and no longer counts against the request's time or as a connection to close for room.
    const bool served = process_request(stream, true, closed,
                                        [&](httplib::Request&) { connection->answering = true; });
    Finish(connection);
    ::shutdown(sock, SHUT_RDWR);
    ::close(sock);
    return served;
}

} // namespace player
