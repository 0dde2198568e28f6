// A bundle request that opens its bundle file at once, inside the call that starts it: the
// persistent copy when hot patching is on and it is present, else the in-package copy.
#pragma once

#include "src/assets/AssetRequest.h"

namespace Common {

class AssetRequestSync final : public AssetRequest {
public:
    AssetRequestSync(std::string keyPath, IHandler& handler, bool askRetryOnFailed)
        : AssetRequest(std::move(keyPath), handler, askRetryOnFailed) {}

protected:
    void StartLoad() override;
};

} // namespace Common
