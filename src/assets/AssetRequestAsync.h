// A bundle request that reads its bundle through the HTTP client (a file or in-package URL) into
// memory and opens it from there, in the loader's per-frame step once the read is done.
#pragma once

#include "platform/net/HttpRequest.h"
#include "src/assets/AssetRequest.h"

#include <optional>

namespace Common {

class AssetRequestAsync final : public AssetRequest {
public:
    AssetRequestAsync(std::string keyPath, IHandler& handler, bool askRetryOnFailed)
        : AssetRequest(std::move(keyPath), handler, askRetryOnFailed) {}

    // Opens the bundle once the read is done (state Loading only).
    void Update() override;
    // As the base, then lets the read go (one still running is aborted).
    void Dispose() override;

protected:
    void StartLoad() override;

private:
    // The read of the bundle file; none before the start and after it ends.
    std::optional<net::HttpRequest> m_request;
    bool m_fromPersistentCopy = false;
};

} // namespace Common
