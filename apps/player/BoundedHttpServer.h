// An httplib server that no client can hold: the content server's base. It accepts and serves
// on threads of its own (httplib's routing and answers, our own connections): a request must
// arrive whole within a time limit counted from its connection's acceptance (not only without
// long silences), a new connection that finds every worker busy closes the oldest connections
// still sending their requests (whether a worker reads them or they wait for one), and Stop
// closes every connection at once, so that stopping does not wait for slow clients. One request
// per connection.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <httplib.h>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace player {

struct ConnectionLimits {
    // Longest a client may take to send its whole request, however it trickles it in.
    std::chrono::milliseconds requestTime{2000};
    // Longest a client may stay silent while sending, or take no bytes of its answer.
    std::chrono::milliseconds silence{2000};
    // Connections served at once (at least 1).
    std::size_t workers = 16;
};

class BoundedHttpServer : public httplib::Server {
public:
    explicit BoundedHttpServer(ConnectionLimits limits);
    // Stops (see Stop).
    ~BoundedHttpServer() override;

    // bind_to_any_port with a full-size queue of connections waiting to be accepted: httplib's
    // five would drop the connection attempts of a burst of clients, which then wait seconds to
    // retry. Returns the port, or -1.
    int BindToAnyPort(const std::string& host);
    // Starts accepting and serving (after BindToAnyPort).
    void Start();
    // Stops accepting, closes every connection at once and joins the threads. Idempotent.
    void Stop();

    struct Connection;

private:
    using Clock = std::chrono::steady_clock;
    // Whether a connection is one to close for room: past its grace and still sending its request
    // (being read, or waiting for a worker without its whole request head). Under the mutex.
    static bool IsSlow(const Connection& connection, Clock::time_point now);
    void AcceptLoop();
    void Work();
    void Admit(socket_t sock);
    void Serve(Connection& connection);
    void Finish(const std::shared_ptr<Connection>& connection);

    ConnectionLimits m_limits;
    std::mutex m_mutex; // guards what follows
    std::condition_variable m_queued;
    std::list<std::shared_ptr<Connection>> m_open;   // accepted, not finished; oldest first
    std::deque<std::shared_ptr<Connection>> m_queue; // accepted, waiting for a worker
    bool m_stopping = false;
    std::thread m_acceptor;
    std::vector<std::thread> m_workers;
};

} // namespace player
