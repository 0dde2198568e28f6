// An asset item for any single asset named by its path with an extension ("localize/text/x.u"):
// the address is the path without its last extension. Used by the localisation texts and the
// game logic.
#pragma once

#include "platform/engine/Object.h"
#include "platform/engine/ObjectPtr.h"
#include "src/assets/LoadingBundle.h"

#include <string>

namespace Common {

class NormalAssetItem : public LoadingBundle {
public:
    explicit NormalAssetItem(std::string path);

    // The path up to (without) its last "."; throws engine::ArgumentException for a path without
    // one.
    std::string FullPath() const override;

    // The arrived asset; none before, when the load produced none, and after Destroy.
    engine::ObjectPtr<engine::Object> AssetObj;

protected:
    void OnLoadedComplete(const package::AssetHandle& handle) override;
    void Dispose() override;
    PackageType packageType() const override { return PackageType::Main; }

private:
    std::string m_path;
};

} // namespace Common
