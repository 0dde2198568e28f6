// Where a request's response body goes. The request owns one; the buffering handler (the
// default) keeps the body in memory for Data()/Text(). Other handlers (for example one that
// writes to a file) derive from DownloadHandler. Called on the main thread from the client's
// Pump.
#pragma once

#include "platform/io/Bytes.h"

#include <cstdint>
#include <span>
#include <string>

namespace net {

class DownloadHandler {
public:
    virtual ~DownloadHandler() = default;

    // Before the first bytes of the final response; expectedLength is -1 when unknown.
    virtual void Begin(std::int64_t expectedLength) { (void)expectedLength; }

    // The next bytes of the body. Returning false fails the request with Error() as its error text.
    virtual bool Receive(std::span<const std::uint8_t> data) = 0;

    // Once, when the request ends (success or not).
    virtual void Complete(bool success) { (void)success; }

    // The body kept in memory, or null for handlers that keep none.
    virtual const io::Bytes* Buffer() const { return nullptr; }

    // Why Receive refused data.
    virtual std::string Error() const { return "Failed to write data"; }
};

// Keeps the whole body in memory, reserving the announced length up front.
class BufferDownloadHandler final : public DownloadHandler {
public:
    void Begin(std::int64_t expectedLength) override;
    bool Receive(std::span<const std::uint8_t> data) override;
    const io::Bytes* Buffer() const override { return &m_data; }
    // For local reads, which arrive as one block.
    void Adopt(io::Bytes data) { m_data = std::move(data); }

private:
    io::Bytes m_data;
};

} // namespace net
