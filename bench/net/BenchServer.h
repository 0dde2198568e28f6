// The loopback server of the HTTP benchmarks: "/blob/<n>" answers 64 KiB, "/small" 5 bytes,
// "/stall" answers its
// headers and one byte and then nothing until the server stops. Runs in the benchmark process,
// or alone (--serve) for fetch-vs-curl.sh, so that the curl tool and our client fetch the same
// URLs from the same server.
#pragma once

#include <memory>
#include <string>

namespace benchserver {

constexpr std::size_t kBlobSize = 64 * 1024;

class Server {
public:
    Server();
    ~Server();
    int Port() const;
    std::string BaseUrl() const;

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

// Serves until SIGTERM/SIGINT or the time limit; writes the port to portFile once listening.
int Serve(const std::string& portFile, int maxSeconds);

} // namespace benchserver
