/*
 * Turns asset addresses into bundle loads and hands back handles, through which a hold on the
 * bundle is returned. A load lower-cases the path, looks its bundle up in m_bundles, asks the
 * loader for that bundle and wraps the outcome in a handle, which is empty when the lookup or the
 * load fails. The address table has to be filled first, since until then every address counts as
 * unknown.
 */
#include "sample/hotfix/SamplePackageHook.h"

#include "platform/base/Errors.h"
#include "platform/base/StringTools.h"
#include "platform/engine/Log.h"
#include "platform/engine/assets/TextAsset.h"
#include "src/assets/BundleLoader.h"

#include <exception>
#include <memory>
#include <utility>
#include <vector>

namespace {

using Common::AssetRequest;
using Common::BundleLoader;

// One hold of a bundle in the loader, given back once to the request it was taken from (not to
// whichever request holds the path by then).
class BundleHold {
public:
    // Takes over a hold that LoadAssetBundle has already counted. Building the object counts
    // nothing and destroying it gives nothing back, so the owner has to call Release.
    explicit BundleHold(std::shared_ptr<AssetRequest> request) : m_request(std::move(request)) {}
    bool Released() const { return m_released; }
    void Release() {
        if (m_released)
            return;
        // Set before the loader is called, so that a second Release, even one made from inside
        // that call, returns above.
        m_released = true;
        if (m_request)
            BundleLoader::Singleton().DeleteAssetBundle(std::exchange(m_request, nullptr));
    }

private:
    std::shared_ptr<AssetRequest> m_request; // none: the load failed and holds nothing
    bool m_released = false;
};

class AssetInBundle final : public package::AssetHandle {
public:
    AssetInBundle(std::shared_ptr<AssetRequest> request, engine::ObjectPtr<engine::Object> asset)
        : m_hold(std::move(request)), m_asset(std::move(asset)) {}
    // None after Release: the hold no longer keeps the bundle open, and unloading a bundle takes
    // the objects loaded from it along.
    engine::ObjectPtr<engine::Object> AssetObject() const override {
        return m_hold.Released() ? nullptr : m_asset;
    }
    void Release() override { m_hold.Release(); }

private:
    BundleHold m_hold;
    engine::ObjectPtr<engine::Object> m_asset;
};

class AssetsInBundle final : public package::AllAssetsHandle {
public:
    AssetsInBundle(std::shared_ptr<AssetRequest> request,
                   std::vector<engine::ObjectPtr<engine::Object>> assets)
        : m_hold(std::move(request)), m_assets(std::move(assets)) {}
    const std::vector<engine::ObjectPtr<engine::Object>>& AllAssetObjects() const override {
        return m_assets;
    }
    void Release() override { m_hold.Release(); }

private:
    BundleHold m_hold;
    std::vector<engine::ObjectPtr<engine::Object>> m_assets;
};

// Hands an arrived handle to its owner. The loader skips the callbacks after one that throws,
// and with them the holds they would have taken and given back: an owner's error ends here,
// logged, so that every other owner of the bundle is still called back.
void HandOver(const UYooAsset::YooAssetLoadAot::AssetCallback& callback,
              std::shared_ptr<package::AssetHandle> handle, const std::string& address) {
    try {
        callback(std::move(handle));
    } catch (const std::exception& error) {
        engine::Log::Error("SamplePackageHook: the callback for " + address +
                           " failed: " + error.what());
    } catch (...) {
        engine::Log::Error("SamplePackageHook: the callback for " + address +
                           " failed: unknown error");
    }
}

} // namespace

void SamplePackageHook::SetAddressTable(std::string_view text) {
    std::unordered_map<std::string, std::string> bundles;
    int number = 0;
    for (std::string_view line : base::Split(text, '\n')) {
        // Counted before blank lines are skipped, so the number in the exception is the line's
        // place in the text, starting at 1.
        ++number;
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (line.empty())
            continue;
        // The first comma splits the line, so "a,b,c" gives address "a" and bundle "b,c". "hero,"
        // is refused: its comma is at 4, and 4 + 1 equals the size 5.
        const std::size_t comma = line.find(',');
        if (comma == std::string_view::npos || comma == 0 || comma + 1 == line.size()) {
            throw engine::FormatException("Address table line " + std::to_string(number) +
                                          " is not \"address,bundle\"");
        }
        // Keys are lower-cased to match the lookup in BundleOf. Addresses that differ only in case
        // share one entry, and the later line wins.
        bundles.insert_or_assign(base::ToLowerAscii(line.substr(0, comma)),
                                 std::string(line.substr(comma + 1)));
    }
    // Replaced only after the whole text has parsed, so a line that throws leaves the earlier
    // table in force.
    m_bundles = std::move(bundles);
}

void SamplePackageHook::LoadAddressTable(std::function<void(bool loaded)> done) {
    BundleLoader::Singleton().LoadAssetBundle(
        kAddressBundle,
        [this, done](const std::shared_ptr<AssetRequest>& request) {
            bool loaded = false;
            if (request) {
                const auto table = request->Load<engine::TextAsset>(kAddressAsset);
                if (table) {
                    try {
                        SetAddressTable(table->GetText());
                        loaded = true;
                    } catch (const engine::FormatException& error) {
                        engine::Log::Error(std::string("SamplePackageHook: ") + error.what());
                    }
                } else {
                    engine::Log::Error(std::string("SamplePackageHook: no address table in ") +
                                       kAddressBundle);
                }
                // Reached after a malformed or absent table too, so the hold is given back
                // whenever the bundle opened. The table keeps its own copies of the strings and
                // does not need the bundle any more.
                BundleLoader::Singleton().DeleteAssetBundle(request);
            } else {
                engine::Log::Error(std::string("SamplePackageHook: cannot load ") + kAddressBundle);
            }
            // Runs for success and failure alike, after the hold is back. On false the earlier
            // table is still in place.
            done(loaded);
        },
        false, false);
}

// An empty result can only mean an unknown address, because SetAddressTable refuses a line with
// nothing after the comma.
std::string SamplePackageHook::BundleOf(std::string_view address) const {
    const auto found = m_bundles.find(base::ToLowerAscii(address));
    return found == m_bundles.end() ? std::string() : found->second;
}

void SamplePackageHook::LoadAsync(const std::string& path, Common::PackageType,
                                  AssetCallback callback, bool askRetryOnFail) {
    Load(path, std::move(callback), true, askRetryOnFail);
}

void SamplePackageHook::LoadSync(const std::string& path, Common::PackageType,
                                 AssetCallback callback, bool askRetryOnFail) {
    Load(path, std::move(callback), false, askRetryOnFail);
}

void SamplePackageHook::Load(const std::string& path, AssetCallback callback, bool async,
                             bool askRetryOnFail) {
    const std::string address = base::ToLowerAscii(path);
    const std::string bundle = BundleOf(address);
    if (bundle.empty()) {
        engine::Log::Warning("SamplePackageHook: no bundle holds " + address);
        // The owner still gets a handle, one without asset or hold, and gets it before this call
        // returns, whatever async says.
        callback(std::make_shared<AssetInBundle>(nullptr, nullptr));
        return;
    }
    BundleLoader::Singleton().LoadAssetBundle(
        bundle,
        [address, callback](const std::shared_ptr<AssetRequest>& request) {
            // A null request makes an empty handle. If the bundle opened but the asset came back
            // null, the hold is still real and the handle must be released all the same.
            HandOver(callback,
                     std::make_shared<AssetInBundle>(request,
                                                     request ? request->Load(address) : nullptr),
                     address);
        },
        async, askRetryOnFail);
}

std::shared_ptr<package::AllAssetsHandle>
SamplePackageHook::LoadAllSync(const std::string& path, Common::PackageType,
                               package::AssetFilter filter) {
    const std::string address = base::ToLowerAscii(path);
    const std::string bundle = BundleOf(address);
    BundleLoader& loader = BundleLoader::Singleton();
    if (bundle.empty()) {
        engine::Log::Warning("SamplePackageHook: no bundle holds " + address);
        return std::make_shared<AssetsInBundle>(nullptr,
                                                std::vector<engine::ObjectPtr<engine::Object>>{});
    }
    // The empty callback registers nothing; the outcome is read from the request's state right
    // after the call.
    const auto request = loader.LoadAssetBundle(bundle, {}, false, false);
    if (request->State() != Common::eAssetRequestState::LoadedSucceed) {
        engine::Log::Warning("SamplePackageHook: " + bundle + " did not open at once for " +
                             address);
        loader.DeleteAssetBundle(request); // this ask's hold, whatever became of the request
        return std::make_shared<AssetsInBundle>(nullptr,
                                                std::vector<engine::ObjectPtr<engine::Object>>{});
    }
    std::vector<engine::ObjectPtr<engine::Object>> assets;
    for (const auto& asset : request->LoadAll()) {
        // The null check has to come first, because the filter is given a reference.
        if (asset && filter(*asset))
            assets.push_back(asset);
    }
    // The hold passes to the handle even when the filter kept nothing, so an empty list needs its
    // Release too.
    return std::make_shared<AssetsInBundle>(request, std::move(assets));
}
