// cpp-httplib listens with a backlog of 5: more simultaneous connects than that get their SYN
// dropped and retried a second later. WidenBacklog listens again on the bound socket of `port`
// with a deep queue. Header-only, for the loopback servers of the tests and benchmarks.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

namespace loopback {

inline void WidenBacklog(int port) {
    for (int fd = 0; fd < 4096; ++fd) {
        sockaddr_in addr{};
        socklen_t len = sizeof addr;
        int listening = 0;
        socklen_t optLen = sizeof listening;
        if (::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) == 0 &&
            addr.sin_family == AF_INET && ntohs(addr.sin_port) == port &&
            ::getsockopt(fd, SOL_SOCKET, SO_ACCEPTCONN, &listening, &optLen) == 0 && listening) {
            ::listen(fd, 512);
            return;
        }
    }
}

} // namespace loopback
