// The world of the Lua manager tests: a player, a GameConfig carrying the publisher's key, and
// Lua bundles made of text assets signed with that key (or tampered with, or signed with another
// key). The manager is fed a bundle the way its item hands it over on arrival.
#pragma once

#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/engine/Player.h"
#include "platform/engine/assets/TextAsset.h"
#include "platform/engine/serial/JsonArchive.h"
#include "sample/content/SigningKey.h"
#include "src/foundation/GameConfig.h"
#include "src/luaframe/LuaBundleTexts.h"
#include "src/luaframe/XLuaManager.h"

#include <map>
#include <string>
#include <vector>

struct XLuaManagerAccess {
    static void AdoptBundle(XLuaManager& manager,
                            const std::vector<engine::ObjectPtr<engine::TextAsset>>& texts) {
        manager.AdoptBundle(texts);
    }
};

namespace luaframe::test {

using Texts = std::vector<engine::ObjectPtr<engine::TextAsset>>;

class LuaWorld {
public:
    LuaWorld() : publisher(sample::SigningKey::Generate()) {
        auto go = engine::GameObject::Create("Config");
        auto config = go->AddComponent<GameConfig>();
        engine::JsonArchive::Read(nlohmann::json{{"m_codeSigningKey", publisher.PublicKeyHex()}},
                                  *config);
    }
    ~LuaWorld() {
        if (auto manager = XLuaManager::Singleton()) {
            manager->Dispose();
        }
    }

    // Text assets named as given (asset names: "main.lua") plus their signature asset.
    Texts Bundle(const std::map<std::string, std::string>& modules,
                 const sample::SigningKey* signer = nullptr) const {
        Texts texts;
        for (const auto& [name, text] : modules) {
            texts.push_back(engine::Object::CreateAsset<engine::TextAsset>(name, text));
        }
        if (signer == nullptr) {
            signer = &publisher;
        }
        std::vector<luaframe::LuaText> views;
        for (const auto& text : texts) {
            views.push_back({text->GetName(), text->GetBytes()});
        }
        const std::string manifest = Common::BuildManifest(luaframe::SignedViews(views));
        const auto signature = signer->Sign(std::span<const std::uint8_t>(
            reinterpret_cast<const std::uint8_t*>(manifest.data()), manifest.size()));
        texts.push_back(engine::Object::CreateAsset<engine::TextAsset>(
            "bundle", std::vector<std::uint8_t>(signature.begin(), signature.end())));
        return texts;
    }

    // A new manager with `texts` arrived as its bundle.
    std::shared_ptr<XLuaManager> Manager(const Texts& texts) const {
        auto manager = XLuaManager::Singleton();
        XLuaManagerAccess::AdoptBundle(*manager, texts);
        return manager;
    }

    engine::Player player;
    sample::SigningKey publisher;
};

} // namespace luaframe::test
