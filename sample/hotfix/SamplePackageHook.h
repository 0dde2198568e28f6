// The sample game logic's package hook: single assets come out of whole bundles loaded through
// the system's bundle loader. An address (lower-cased) names its bundle through the address table
// that the content builder writes into the bundle "sample/addresses"; the asset is the entry of
// the address in that bundle. A handle holds its bundle until it is released. Not part of the
// system: installed by the asset items stage, tested in tests/sample/hotfix.
#pragma once

#include "src/assets/YooAssetLoadAot.h"

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

class SamplePackageHook final : public UYooAsset::YooAssetLoadAot {
public:
    // The bundle holding the address table, and the table's text asset in it.
    static constexpr const char* kAddressBundle = "sample/addresses";
    static constexpr const char* kAddressAsset = "addresses";

    // Reads the address table from its bundle (at once, or when the bundle loader has delivered
    // it) and calls done with whether it could. Lines "address,bundle"; blank lines are skipped.
    void LoadAddressTable(std::function<void(bool loaded)> done);
    // Replaces the table with the one in text; throws engine::FormatException naming a line that
    // is not "address,bundle".
    void SetAddressTable(std::string_view text);
    // The bundle holding an address (any case); empty when the table has none.
    std::string BundleOf(std::string_view address) const;

    void LoadAsync(const std::string& path, Common::PackageType packagePype, AssetCallback callback,
                   bool askRetryOnFail) override;
    void LoadSync(const std::string& path, Common::PackageType packagePype, AssetCallback callback,
                  bool askRetryOnFail) override;
    // Only while the bundle opens at once (a synchronous request; not in local-asset mode, where
    // every request waits for a frame): otherwise the handle holds nothing, with a warning.
    std::shared_ptr<package::AllAssetsHandle> LoadAllSync(const std::string& path,
                                                          Common::PackageType packagePype,
                                                          package::AssetFilter filter) override;

private:
    void Load(const std::string& path, AssetCallback callback, bool async, bool askRetryOnFail);

    std::unordered_map<std::string, std::string> m_bundles; // address -> bundle path
};
