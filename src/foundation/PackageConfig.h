// The per-channel server table: a data asset at the resource path "Config/PackageConfig" with
// one PackageInfo row per build channel. The row of the configured channel is the current one;
// the launcher reads its servers and writes its run-time fields, the game logic reads the rest
// and keeps the store-update record here. Loaded on first use and kept; main thread only.
#pragma once

#include "platform/engine/ObjectPtr.h"
#include "platform/engine/assets/ScriptableObject.h"
#include "platform/engine/serial/Archive.h"
#include "src/foundation/PackageInfo.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

class PackageConfig : public engine::ScriptableObject {
public:
    // Resource path of the asset.
    static constexpr const char* kResourcePath = "Config/PackageConfig";

    PackageConfig() = default;

    // The rows as stored in the asset (a new object has none).
    std::vector<PackageInfo> list;

    // The stored field: the rows.
    void Serialize(engine::Archive& ar) { ar.Field("list", list); }

    // The loaded table: loaded from the resources on first use, or again when the loaded one is
    // gone, choosing the current row at each load. Throws engine::NullReferenceException when the
    // asset is missing (naming it), or when choosing the row needs the configuration component
    // (GameConfig::PackageEnum) and the scenes have none; nothing is kept then, so the next call
    // loads again.
    static PackageConfig& Singleton();

    // The current row, or null when the table has no row for the configured channel. Valid until
    // `list` changes.
    PackageInfo* GetPackageInfo() noexcept;
    // ftpServer, "/", versionDay of the current row, as they stand. Throws
    // engine::NullReferenceException naming the channel without a current row.
    std::string GetFtpUrl() const;
    // The error text for a table without a row for the configured channel, naming the channel.
    static std::string NoRowMessage();

    // The store-update record, set by the game logic: whether the installed version is current
    // and the store addresses for Android and iOS (false and empty until set).
    void SetUrlVersion(bool isSameVersion, std::string androidUrl, std::string iosUrl);
    bool IsSameVersion() const noexcept { return m_IsSameVersion; }
    const std::string& AndroidUrl() const noexcept { return m_AndroidUrl; }
    const std::string& IOSUrl() const noexcept { return m_IOSUrl; }

private:
    // The first row, in list order, whose package is GameConfig::PackageEnum() (read once per
    // row examined); none when there is no such row.
    void ChooseCurrentRow();

    std::optional<std::size_t> currentPackageInfo; // index into list; not stored
    bool m_IsSameVersion = false;                  // not stored
    std::string m_AndroidUrl;                      // not stored
    std::string m_IOSUrl;                          // not stored

    static inline engine::ObjectPtr<PackageConfig> s_singleton;
};
