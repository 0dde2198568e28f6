#include "src/luaframe/XLuaManager.h"

#include "platform/base/StringTools.h"
#include "platform/engine/Log.h"
#include "src/assets/LuaAssetItem.h"
#include "src/assets/YooAssetLoadAot.h"
#include "src/foundation/GameConfig.h"
#include "src/luaframe/LuaBindings.h"
#include "src/luaframe/LuaComponentLoader.h"

namespace {

void NoItem(Common::LuaAssetItem*) {}

void DestroyItem(Common::LuaAssetItem* item) {
    item->Destroy();
    delete item;
}

// The Lua bundle's text assets, read through the package hook as the item reads them: the item
// keeps its own map private, and the check must see every text it could hand out.
std::vector<engine::ObjectPtr<engine::TextAsset>> BundleTexts(const Common::LuaAssetItem& item) {
    std::vector<engine::ObjectPtr<engine::TextAsset>> texts;
    const auto& hook = UYooAsset::YooAssetLoadAot::Single();
    if (!hook) {
        return texts;
    }
    const auto handle =
        hook->LoadAllSync<engine::TextAsset>(item.Address(), Common::PackageType::Main);
    if (handle) {
        for (const auto& asset : handle->AllAssetObjects()) {
            if (auto text = asset.As<engine::TextAsset>()) {
                texts.push_back(text);
            }
        }
    }
    return texts;
}

} // namespace

std::shared_ptr<XLuaManager> XLuaManager::Singleton() {
    if (!s_singleton) {
        s_singleton = std::shared_ptr<XLuaManager>(new XLuaManager());
    }
    return s_singleton;
}

XLuaManager::XLuaManager() : m_asset(nullptr, &NoItem), m_luaEnv(std::make_unique<lua::LuaEnv>()) {
    luaframe::RegisterLuaBindings(*m_luaEnv);
    m_luaEnv->AddLoader([this](std::string& name) { return BundleLuaLoader(name); });
}

XLuaManager::~XLuaManager() {
    // Without Dispose the fields are only cleared (their own destructors free them).
    Release(false);
}

void XLuaManager::Initialize(std::function<void()> callback) {
    if (m_asset) {
        if (callback) {
            callback();
        }
        return;
    }
    m_asset = ItemPtr(new Common::LuaAssetItem("main"), &DestroyItem);
    // The item loads the whole bundle inside Load and calls back before it returns.
    m_asset->Load([this, callback = std::move(callback)] {
        AdoptBundle(BundleTexts(*m_asset));
        if (callback) {
            callback();
        }
    });
}

void XLuaManager::AdoptBundle(const std::vector<engine::ObjectPtr<engine::TextAsset>>& texts) {
    m_texts.emplace(texts, GameConfig::CodeSigningKey());
    if (!m_texts->IsTrusted()) {
        engine::Log::Error("Lua bundle refused, no Lua module of it will run: " +
                           m_texts->Refusal());
    }
}

std::optional<std::vector<std::uint8_t>> XLuaManager::BundleLuaLoader(std::string& name) {
    if (!m_asset || !m_texts) {
        engine::Log::Error("m_asset == null");
        return std::nullopt;
    }
    if (name.empty()) {
        engine::Log::Error("Load original lua failed, because filepath is empty");
        return std::nullopt;
    }
    if (!m_texts->IsTrusted()) {
        // Refused once, at arrival; the require reports the missing module.
        return std::nullopt;
    }
    const std::string key = name + ".lua";
    const engine::ObjectPtr<engine::TextAsset> asset = m_asset->GetTextAsset(key);
    if (!asset) {
        engine::Log::Error("Load lua failed: " + key);
        return std::nullopt;
    }
    if (m_texts->Find(key) != asset) {
        engine::Log::Error("Load lua failed, not the signed text of the bundle: " + key);
        return std::nullopt;
    }
    return asset->GetBytes();
}

void XLuaManager::Tick() {
    if (m_luaEnv) {
        m_luaEnv->Tick();
    }
}

void XLuaManager::LoadLuaTable(const std::string& name) {
    if (name.empty()) {
        engine::Log::Error("string.IsNullOrEmpty(name)");
        return;
    }
    if (!m_luaEnv) {
        throw engine::InvalidOperationException("The Lua manager has been disposed.");
    }
    // The name reaches require as a value, never as chunk text: a name holding a quote cannot
    // turn into code.
    m_luaEnv->DoString("require(...)", "chunk", name);
}

lua::LuaTable XLuaManager::GetLuaTable(const std::string& name) {
    if (name.empty()) {
        engine::Log::Error("string.IsNullOrEmpty(name)");
        return {};
    }
    if (!m_luaEnv) {
        throw engine::InvalidOperationException("The Lua manager has been disposed.");
    }
    lua::LuaTable table = m_luaEnv->GetGlobalTable(name);
    if (table) {
        return table;
    }
    LoadLuaTable(name);
    return m_luaEnv->GetGlobalTable(name);
}

void XLuaManager::Dispose() {
    if (m_luaEnv && m_luaEnv->IsRunning()) {
        // Closing the state under the running call would free what it uses.
        throw engine::InvalidOperationException(
            "XLuaManager.Dispose: the Lua environment cannot be closed while Lua code runs; "
            "dispose it after the call into Lua has returned.");
    }
    Release(true);
}

void XLuaManager::Release(bool disposing) {
    // Clearing the slot may drop the last other holder: keep this alive until the end.
    std::shared_ptr<XLuaManager> keep;
    if (s_singleton.get() == this) {
        keep = std::move(s_singleton);
    }
    if (disposing && m_luaEnv) {
        m_luaEnv->FullGc();
        m_luaEnv->Dispose();
    }
    // The item's deleter destroys it (Destroy, then frees it).
    m_asset.reset();
    m_texts.reset();
    m_luaEnv.reset();
}

void XLuaManager::TestLuaHotfix() {
    engine::Log::Error("Lua hotfix failed.");
    try {
        const lua::LuaTable helper = Singleton()->GetLuaTable("GameHelper");
        if (helper) {
            if (auto show = helper.GetFunction<void()>("ShowHotfixError")) {
                show();
            }
        }
    } catch (const lua::LuaException& e) {
        engine::Log::Error(e.Message());
        // Where it failed, for whoever reads the log closely.
        engine::Log::Info(e.Traceback());
    } catch (const std::exception& e) {
        engine::Log::Error(e.what());
    }
}
