#include "src/foundation/GameConfig.h"

#include "platform/engine/serial/TypeRegistry.h"
#include "src/foundation/PackageConfig.h"

#include <algorithm>

FLOORGLOW_REGISTER_COMPONENT(GameConfig, "GameConfig")

void GameConfig::Serialize(engine::Archive& ar) {
    ar.Field("m_hotPatching", m_hotPatching);
    ar.Field("m_openNoviceGuide", m_openNoviceGuide);
    ar.Field("m_useLocalAsset", m_useLocalAsset);
    ar.Field("m_openBrevSDK", m_openBrevSDK);
    ar.Field("m_OpenSkipNoviceGUI", m_OpenSkipNoviceGUI);
    ar.Field("m_packageEnum", m_packageEnum);
    ar.Field("m_codeSigningKey", m_codeSigningKey);
}

engine::ObjectPtr<GameConfig> GameConfig::Instance() {
    if (!s_instance) {
        s_instance = engine::Object::FindObjectOfType<GameConfig>();
    }
    return s_instance;
}

GameConfig& GameConfig::RequireInstance() {
    // Dereferencing a missing handle throws engine::NullReferenceException.
    return *Instance();
}

void GameConfig::OnDestroy() {
    s_instance.Reset();
}

bool GameConfig::HotPatching() {
    const engine::ObjectPtr<GameConfig> config = Instance();
    return config ? config->m_hotPatching : true;
}

std::string GameConfig::CodeSigningKey() {
    const engine::ObjectPtr<GameConfig> config = Instance();
    return config ? config->m_codeSigningKey : std::string();
}

bool GameConfig::OpenNoviceGuide() {
    return RequireInstance().m_openNoviceGuide;
}

bool GameConfig::UseLocalAsset() {
    return RequireInstance().m_useLocalAsset;
}

bool GameConfig::OpenBrevSDK() {
    return RequireInstance().m_openBrevSDK;
}

bool GameConfig::OpenSkipNoviceGUI() {
    return RequireInstance().m_OpenSkipNoviceGUI;
}

::PackageEnum GameConfig::PackageEnum() {
    return RequireInstance().m_packageEnum;
}

std::string GameConfig::FtpUrl() {
    std::string url = PackageConfig::Singleton().GetFtpUrl();
    std::replace(url.begin(), url.end(), '\\', '/');
    const std::size_t kept = url.find_last_not_of('/');
    url.erase(kept == std::string::npos ? 0 : kept + 1);
    return url;
}
