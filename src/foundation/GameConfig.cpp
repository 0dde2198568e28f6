#include "src/foundation/GameConfig.h"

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
