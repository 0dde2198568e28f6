// The player's own content server for `--serve DIR`: serves the files of a content folder over
// HTTP on 127.0.0.1 (an ephemeral port) from threads of its own, so that the whole start-up
// road runs with nothing else. The player points the channel rows of the package table at its
// URL. GET only; a request path names a regular file below the folder (the query is ignored);
// anything else, names reaching above the folder directly or through a symbolic link included, is
// answered 404. A request that carries a body is refused (413), one that asks for too many ranges
// too (416); a client that stalls, or trickles its request in too slowly, is dropped, the oldest
// still sending its request is closed when every worker is busy, and Stop closes every
// connection at once, so that no client can hold the server or the player's exit.
#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace player {

class BoundedHttpServer;

// The file below `root` that a request path names ("/v1/Abs/Android/common"), or nothing when the
// path reaches above `root` (also through a symbolic link), is no safe name or names no regular
// file.
std::optional<std::string> ServedFile(const std::string& root, std::string_view requestPath);

// What one client may ask of the content server.
struct ContentServerLimits {
    // How long a client may stay silent while its request is read, or take no bytes of its
    // answer, before it is dropped (default 2 s).
    std::chrono::milliseconds clientTimeout{2000};
    // Byte ranges one request may ask for (default 8); more are answered 416, so that a request
    // cannot make the server send a file many times over.
    std::size_t maxRanges = 8;
    // How long a client may take to send its whole request, however it trickles it in (default
    // 2 s; a normal request takes well under a millisecond on loopback).
    std::chrono::milliseconds requestTime{2000};
    // Connections served at once (default 16, above the downloader's 12 parallel downloads; at
    // least 1). A new connection that finds them all busy closes the oldest ones still sending
    // their requests.
    std::size_t workers = 16;
};

class ContentServer {
public:
    // Throws engine::IOException when `root` is not a folder. `bytesPerSecond` paces every
    // answer's body to that rate (0, the default: as fast as the connection goes), so that a
    // download on loopback takes long enough to be watched.
    explicit ContentServer(std::string root, std::size_t bytesPerSecond = 0,
                           ContentServerLimits limits = {});
    // Stops the server (see Stop).
    ~ContentServer();
    ContentServer(const ContentServer&) = delete;
    ContentServer& operator=(const ContentServer&) = delete;

    // Binds a free port on 127.0.0.1 and starts answering; connections are queued from then on.
    // Throws engine::IOException when no port can be bound.
    void Start();
    // Stops answering, closes every connection at once and joins the server's threads; requests
    // in flight are cut off.
    void Stop();

    int Port() const noexcept { return m_port; }
    // "http://127.0.0.1:<port>", without a trailing "/".
    std::string Url() const;
    // Requests answered so far (any status), for logs and tests.
    std::uint64_t RequestCount() const noexcept { return m_requests.load(); }

private:
    std::string m_root;
    std::size_t m_bytesPerSecond;
    ContentServerLimits m_limits;
    std::atomic<bool> m_stopping{false}; // ends paced answers at once when the server stops
    std::unique_ptr<BoundedHttpServer> m_server;
    int m_port = 0;
    std::atomic<std::uint64_t> m_requests{0};
};

// Points the info and resource servers of every row of the package table ("Config/PackageConfig"
// of the resources) at `url`, in the loaded asset, before anything reads it; the launcher then
// talks to the content server. Returns the number of rows changed (0, with a warning, when the
// resources hold no table). Needs the running engine player and the resources folder set.
std::size_t PointChannelRowsAt(const std::string& url);

} // namespace player
