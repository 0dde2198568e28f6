// Clients that trickle their requests in, a byte a second each, for the tests of the content
// server and the player that runs it.
#pragma once

#include <arpa/inet.h>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <gtest/gtest.h>
#include <mutex>
#include <netinet/in.h>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace playertest {

// `count` connections to 127.0.0.1:`port`, each sent one more byte of a request every second
// for kTrickleSeconds, then silent until the object ends: a server that waits for them at all is
// held for that long, and a test of one that does cannot hang.
class SlowClients {
public:
    static constexpr std::size_t kTrickleSeconds = 10;

    SlowClients(int port, int count) {
        for (int i = 0; i < count; ++i) {
            m_sockets.push_back(ConnectTo(port));
        }
        m_thread = std::thread([this] {
            static const std::string kRequest = "GET /a HTTP/1.1\r\nHost: x\r\nX-Slow: ";
            std::unique_lock lock(m_mutex);
            for (std::size_t sent = 0; !m_stop && sent < kTrickleSeconds; ++sent) {
                for (const int fd : m_sockets) {
                    ::send(fd, &kRequest[std::min(sent, kRequest.size() - 1)], 1, MSG_NOSIGNAL);
                }
                m_wake.wait_for(lock, std::chrono::seconds(1), [this] { return m_stop; });
            }
        });
    }
    ~SlowClients() {
        {
            const std::lock_guard lock(m_mutex);
            m_stop = true;
        }
        m_wake.notify_all();
        m_thread.join();
        for (const int fd : m_sockets) {
            ::close(fd);
        }
    }

    static int ConnectTo(int port) {
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<std::uint16_t>(port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        EXPECT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        return fd;
    }

private:
    std::vector<int> m_sockets;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_stop = false;
    std::thread m_thread;
};

} // namespace playertest
