// The world of the Lua manager tests: a player, a GameConfig carrying the publisher's key, real
// Lua bundle files signed with that key (or tampered with, signed with another key, unsigned),
// and a package hook that hands them to the manager's item as the game logic's hook would.
#pragma once

#include "platform/engine/GameObject.h"
#include "platform/engine/Player.h"
#include "platform/engine/serial/JsonArchive.h"
#include "sample/content/SignedLuaBundle.h"
#include "sample/content/SigningKey.h"
#include "src/foundation/GameConfig.h"
#include "src/luaframe/XLuaManager.h"
#include "tests/assets/TestPackageHook.h"
#include "tests/support/TempFolder.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace luaframe::test {

// Module texts by asset name ("main.lua").
using Modules = std::map<std::string, std::string>;

class LuaWorld {
public:
    using Alter = std::function<void(std::vector<sample::ZipEntry>&)>;

    LuaWorld() : publisher(sample::SigningKey::Generate()) {
        auto go = engine::GameObject::Create("Config");
        auto config = go->AddComponent<GameConfig>();
        engine::JsonArchive::Read(nlohmann::json{{"m_codeSigningKey", publisher.PublicKeyHex()}},
                                  *config);
    }
    ~LuaWorld() {
        XLuaManager::Singleton()->Dispose();
        UYooAsset::YooAssetLoadAot::Single(nullptr);
    }

    // A bundle file of the modules (by asset name: "main.lua" is stored as lua/main.lua.bytes),
    // signed by `signer` (the publisher by default), then changed by `alter`.
    std::string Bundle(const Modules& modules, const sample::SigningKey* signer = nullptr,
                       const Alter& alter = {}) {
        std::vector<sample::ZipEntry> entries;
        for (const auto& [name, text] : modules) {
            entries.push_back({"lua/" + name + ".bytes", sample::ToBytes(text)});
        }
        entries = sample::SignLuaBundle(std::move(entries), signer ? *signer : publisher);
        if (alter) {
            alter(entries);
        }
        const std::string path = folder.Path() + "/lua" + std::to_string(++m_bundles);
        sample::WriteZip(path, entries);
        return path;
    }

    // The current manager, initialised from the bundle file (the hook maps "lua/main.lua" to it).
    std::shared_ptr<XLuaManager> Manager(const std::string& bundleFile) {
        hook = std::make_shared<assets_test::TestPackageHook>();
        hook->Map("lua/main.lua", bundleFile, "main.lua");
        UYooAsset::YooAssetLoadAot::Single(hook);
        auto manager = XLuaManager::Singleton();
        manager->Initialize(nullptr);
        return manager;
    }
    std::shared_ptr<XLuaManager> Manager(const Modules& modules) {
        return Manager(Bundle(modules));
    }

    engine::Player player;
    testsupport::TempFolder folder;
    sample::SigningKey publisher;
    std::shared_ptr<assets_test::TestPackageHook> hook;

private:
    int m_bundles = 0;
};

} // namespace luaframe::test
