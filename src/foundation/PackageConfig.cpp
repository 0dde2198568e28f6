/*
 * Loads the server table once, picks the row of the configured build channel and answers from that
 * row. The choice is kept as an index into the list, which the readers check again before use
 * because the list is public and may shrink after the choice.
 */
#include "src/foundation/PackageConfig.h"

#include "platform/base/Errors.h"
#include "platform/engine/assets/Resources.h"
#include "platform/engine/serial/TypeRegistry.h"
#include "src/foundation/GameConfig.h"

FLOORGLOW_REGISTER_DATA(PackageConfig, "PackageConfig")

PackageConfig& PackageConfig::Singleton() {
    // Also true again once the loaded asset is gone, which leads to a fresh load and a fresh
    // choice of row.
    if (!s_singleton) {
        engine::ObjectPtr<PackageConfig> loaded =
            engine::Resources::Load<PackageConfig>(kResourcePath);
        if (!loaded) {
            throw engine::NullReferenceException(std::string("The data asset \"") + kResourcePath +
                                                 "\" is missing from the resources.");
        }
        // Kept only once the current row is chosen: a table whose choice failed (no
        // configuration component yet) must not stay behind without a current row.
        loaded->ChooseCurrentRow();
        s_singleton = loaded;
    }
    return *s_singleton;
}

void PackageConfig::ChooseCurrentRow() {
    // Cleared first so that a search without a match leaves no row from an earlier choice.
    currentPackageInfo.reset();
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (list[i].package == GameConfig::PackageEnum()) {
            // Stops at the first match, so a later row for the same channel is never used.
            currentPackageInfo = i;
            return;
        }
    }
}

PackageInfo* PackageConfig::GetPackageInfo() noexcept {
    if (!currentPackageInfo || *currentPackageInfo >= list.size()) {
        return nullptr;
    }
    return &list[*currentPackageInfo];
}

std::string PackageConfig::NoRowMessage() {
    return std::string("The server table \"") + kResourcePath +
           "\" has no row for the build channel " + PackageEnumName(GameConfig::PackageEnum()) +
           ".";
}

std::string PackageConfig::GetFtpUrl() const {
    if (!currentPackageInfo || *currentPackageInfo >= list.size()) {
        throw engine::NullReferenceException(NoRowMessage());
    }
    const PackageInfo& row = list[*currentPackageInfo];
    return row.ftpServer + "/" + row.versionDay;
}

void PackageConfig::SetUrlVersion(bool isSameVersion, std::string androidUrl, std::string iosUrl) {
    m_IsSameVersion = isSameVersion;
    m_AndroidUrl = std::move(androidUrl);
    m_IOSUrl = std::move(iosUrl);
}
