/*
 * Derives the address from the asset path and keeps the object that the base class's load delivers
 * until Dispose clears it.
 */
#include "src/assets/NormalAssetItem.h"

#include "platform/base/Errors.h"

namespace Common {

NormalAssetItem::NormalAssetItem(std::string path) : m_path(std::move(path)) {}

std::string NormalAssetItem::FullPath() const {
    // Only the last dot cuts: "text/a.b.u" gives "text/a.b".
    const std::size_t dot = m_path.rfind('.');
    if (dot == std::string::npos) {
        throw engine::ArgumentException("The asset path \"" + m_path + "\" has no extension.",
                                        "path");
    }
    return m_path.substr(0, dot);
}

void NormalAssetItem::OnLoadedComplete(const package::AssetHandle& handle) {
    AssetObj = handle.AssetObject();
}

void NormalAssetItem::Dispose() {
    AssetObj = nullptr;
}

} // namespace Common
