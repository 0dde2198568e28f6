// Where a request's response body goes, and what it becomes. The request owns one; the buffering
// handler (the default) keeps the body in memory for Data()/Text(); the bundle and texture
// handlers turn it into an asset bundle or a texture. Begin, Receive, ReceiveWhole and Prepare run
// on a worker thread of the client (network thread or I/O pool thread) while the request is in
// flight, never two at once; the others run on the main thread, which does not touch the handler
// while a worker has it. A handler goes away with its request on whichever thread lets go of it
// last, mostly the network thread (which keeps freeing bodies off the frame): its destructor
// must not touch engine objects (handles, being ids, may go anywhere).
#pragma once

#include "platform/io/Bytes.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace net {

class DownloadHandler {
public:
    virtual ~DownloadHandler() = default;

    // Before the first bytes of the final response; expectedLength is -1 when unknown.
    virtual void Begin(std::int64_t expectedLength) { (void)expectedLength; }

    // The next bytes of the body. Returning false fails the request (a connection error) with
    // Error() as its error text.
    virtual bool Receive(std::span<const std::uint8_t> data) = 0;

    // The whole body at once (local reads and cache answers). Handlers that keep the bytes take
    // them over instead of copying.
    virtual bool ReceiveWhole(io::Bytes data) { return Receive(data); }

    // Once, when the request is sent: a local file that holds the answer (a cache hit), read
    // instead of sending the request. None, the default, sends it.
    virtual std::optional<std::string> CachedAnswer() { return std::nullopt; }

    // Whether Prepare has work to do; when false the request skips the I/O pool.
    virtual bool PreparesOffMainThread() const { return false; }

    // On an I/O pool thread, after the whole body of a successful answer has arrived and before
    // Process: the heavy part of making the content (storing, parsing), which must not touch
    // engine objects. Returning false fails the request with RequestResult::DataProcessingError
    // and Error() as its error text; Process is then not called.
    virtual bool Prepare() { return true; }

    // On the main thread, after the whole body of a successful answer (a response code below 400)
    // has arrived (and Prepare has succeeded), before Complete: turns it into the handler's
    // content. Returning false fails the request with
    // RequestResult::DataProcessingError and Error() as its error text.
    virtual bool Process() { return true; }

    // Once, when the request ends (success or not).
    virtual void Complete(bool success) { (void)success; }

    // The body kept in memory, or null for handlers that keep none.
    virtual const io::Bytes* Buffer() const { return nullptr; }

    // Why Receive refused data or Process failed.
    virtual std::string Error() const { return "Failed to write data"; }
};

// Keeps the whole body in memory, reserving the announced length up front.
class BufferDownloadHandler final : public DownloadHandler {
public:
    void Begin(std::int64_t expectedLength) override;
    bool Receive(std::span<const std::uint8_t> data) override;
    bool ReceiveWhole(io::Bytes data) override;
    const io::Bytes* Buffer() const override { return &m_data; }
    // Hands the body over, leaving the buffer empty.
    io::Bytes Take() noexcept { return std::move(m_data); }

private:
    io::Bytes m_data;
};

} // namespace net
