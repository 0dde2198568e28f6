// An httplib server that no client can hold: the content server's base. Every connection is
// registered while a worker serves it; a request must arrive whole within a time limit (not only
// without long silences), a new connection finding every worker busy closes the oldest
// connection still sending its request, and CloseAll shuts every connection down at once so
// that stopping does not wait for slow clients. One request per connection.
#pragma once

#include <chrono>
#include <cstddef>
#include <httplib.h>
#include <list>
#include <memory>
#include <mutex>
#include <string>

namespace player {

struct ConnectionLimits {
    // Longest a client may take to send its whole request, however it trickles it in.
    std::chrono::milliseconds requestTime{2000};
    // Longest a client may stay silent while sending, or take no bytes of its answer.
    std::chrono::milliseconds silence{2000};
    // Connections served at once (at least 1).
    std::size_t workers = 8;
};

class BoundedHttpServer : public httplib::Server {
public:
    explicit BoundedHttpServer(ConnectionLimits limits);

    // bind_to_any_port with a full-size queue of connections waiting to be accepted: httplib's
    // five would drop the connection attempts of a burst of clients, which then wait seconds to
    // retry. Returns the port, or -1.
    int BindToAnyPort(const std::string& host);

    // Shuts down every connection being served, and from now on every new one as it arrives.
    void CloseAll();

    struct Connection;

private:
    bool process_and_close_socket(socket_t sock) override;

    // Counts a new connection waiting for a worker; when the connections waiting or served
    // would outnumber the workers, closes the oldest ones still sending their requests.
    void MakeRoom();
    std::shared_ptr<Connection> Open(socket_t sock);
    void Finish(const std::shared_ptr<Connection>& connection);

    ConnectionLimits m_limits;
    std::mutex m_mutex;                            // guards what follows
    std::list<std::shared_ptr<Connection>> m_open; // oldest first
    std::size_t m_jobs = 0;                        // connections accepted and not yet finished
    std::size_t m_closed = 0;                      // of those, shut down early and not yet finished
    bool m_closing = false;

    friend class ConnectionQueue;
};

} // namespace player
