#include "platform/package/AssetHandle.h"

namespace package {

// Out of line, so that each handle kind has one home for its type information.
AssetHandle::~AssetHandle() = default;
AllAssetsHandle::~AllAssetsHandle() = default;
SceneHandle::~SceneHandle() = default;

} // namespace package
