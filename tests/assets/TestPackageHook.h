// A package hook for tests, over real bundle files: each address the test maps names a bundle
// file and an asset in it. A bundle opens at its first load and unloads (with its objects) when
// the last handle over it is released. Loads answer at once, or wait for Deliver so that a test
// can act before the arrival. Every call and every release is recorded.
#pragma once

#include "platform/engine/AssetBundle.h"
#include "src/assets/YooAssetLoadAot.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace assets_test {

class TestPackageHook : public UYooAsset::YooAssetLoadAot {
public:
    struct Call {
        std::string path;
        Common::PackageType type;
        bool async;
        bool askRetry;
    };

    // Loads answer inside the hook call (true) or at Deliver (false).
    bool answerAtOnce = true;
    std::vector<Call> calls;
    // Handles given back, in order, by the address they were made for.
    std::vector<std::string> released;

    // `address` (lower-case, as the items ask) is the asset `assetName` of the bundle file.
    void Map(std::string address, std::string bundleFile, std::string assetName) {
        m_table[std::move(address)] = {std::move(bundleFile), std::move(assetName)};
    }

    // Answers the waiting loads, oldest first (also those asked while delivering).
    void Deliver() {
        for (std::size_t i = 0; i < m_waiting.size(); ++i) {
            auto answer = std::move(m_waiting[i]);
            answer();
        }
        m_waiting.clear();
    }
    // Answers one waiting load (by its position) and forgets it.
    void Deliver(std::size_t position) {
        auto answer = std::move(m_waiting.at(position));
        m_waiting.erase(m_waiting.begin() + static_cast<std::ptrdiff_t>(position));
        answer();
    }
    std::size_t Waiting() const { return m_waiting.size(); }

    // Whether a bundle file is open now (held by a handle).
    bool IsOpen(const std::string& bundleFile) const { return m_open.count(bundleFile) != 0; }

    void LoadAsync(const std::string& path, Common::PackageType type, AssetCallback callback,
                   bool askRetry) override {
        Answer(path, type, std::move(callback), askRetry, true);
    }
    void LoadSync(const std::string& path, Common::PackageType type, AssetCallback callback,
                  bool askRetry) override {
        Answer(path, type, std::move(callback), askRetry, false);
    }
    std::shared_ptr<package::AllAssetsHandle> LoadAllSync(const std::string& path,
                                                          Common::PackageType type,
                                                          package::AssetFilter filter) override {
        calls.push_back({path, type, false, false});
        auto handle = std::make_shared<AllHandle>();
        const auto found = m_table.find(path);
        if (found != m_table.end()) {
            // The bundle stays open: nothing releases an all-assets load in these tests.
            const auto bundle = Open(found->second.bundleFile);
            for (const auto& asset : bundle->LoadAllAssets()) {
                if (filter(*asset)) {
                    handle->assets.push_back(asset);
                }
            }
        }
        return handle;
    }

private:
    struct Entry {
        std::string bundleFile;
        std::string assetName;
    };
    struct OpenBundle {
        engine::ObjectPtr<engine::AssetBundle> bundle;
        int holders = 0;
    };

    class Handle : public package::AssetHandle {
    public:
        Handle(TestPackageHook& hook, std::string address, std::string bundleFile,
               engine::ObjectPtr<engine::Object> asset)
            : m_hook(hook), m_address(std::move(address)), m_bundleFile(std::move(bundleFile)),
              m_asset(std::move(asset)) {}
        engine::ObjectPtr<engine::Object> AssetObject() const override {
            return m_released ? nullptr : m_asset;
        }
        void Release() override {
            if (m_released)
                return;
            m_released = true;
            m_hook.released.push_back(m_address);
            m_hook.Drop(m_bundleFile);
        }

    private:
        TestPackageHook& m_hook;
        std::string m_address;
        std::string m_bundleFile;
        engine::ObjectPtr<engine::Object> m_asset;
        bool m_released = false;
    };

    struct AllHandle : package::AllAssetsHandle {
        std::vector<engine::ObjectPtr<engine::Object>> assets;
        const std::vector<engine::ObjectPtr<engine::Object>>& AllAssetObjects() const override {
            return assets;
        }
        void Release() override {}
    };

    engine::ObjectPtr<engine::AssetBundle> Open(const std::string& bundleFile) {
        OpenBundle& open = m_open[bundleFile];
        if (!open.bundle) {
            open.bundle = engine::AssetBundle::LoadFromFile(bundleFile);
        }
        return open.bundle;
    }
    void Drop(const std::string& bundleFile) {
        const auto found = m_open.find(bundleFile);
        if (found != m_open.end() && --found->second.holders <= 0) {
            if (found->second.bundle)
                found->second.bundle->Unload(true);
            m_open.erase(found);
        }
    }

    void Answer(const std::string& path, Common::PackageType type, AssetCallback callback,
                bool askRetry, bool async) {
        calls.push_back({path, type, async, askRetry});
        auto answer = [this, path, callback = std::move(callback)] {
            const auto found = m_table.find(path);
            std::string bundleFile;
            engine::ObjectPtr<engine::Object> asset;
            if (found != m_table.end()) {
                bundleFile = found->second.bundleFile;
                const auto bundle = Open(bundleFile);
                ++m_open[bundleFile].holders;
                if (bundle)
                    asset = bundle->LoadAsset(found->second.assetName);
            }
            callback(std::make_shared<Handle>(*this, path, bundleFile, asset));
        };
        if (answerAtOnce) {
            answer();
        } else {
            m_waiting.push_back(std::move(answer));
        }
    }

    std::map<std::string, Entry> m_table;
    std::map<std::string, OpenBundle> m_open;
    std::vector<std::function<void()>> m_waiting;
};

} // namespace assets_test
