#include "sample/hotfix/GameCore.h"

#include "platform/engine/Application.h"
#include "platform/engine/Log.h"
#include "platform/engine/Object.h"
#include "platform/engine/assets/Texture2D.h"
#include "platform/ui/UITexture.h"
#include "src/launcher/LoadDllUI.h"

#include <algorithm>

namespace {

// The launcher's code download filled the first tenth of the bar; the game logic the rest.
constexpr float kStart = 0.1f;

} // namespace

void GameCore::Start() {
    engine::Log::Info("GameCore: game logic running, taking over the loading screen");
    // What the screen shows behind the bar, for whoever watches the log.
    // (The loading screen's background is the only texture widget of this sample.)
    const auto widget = engine::Object::FindObjectOfType<ui::UITexture>();
    if (widget && widget->GetMainTexture()) {
        const auto& texture = *widget->GetMainTexture();
        engine::Log::Info("GameCore: the loading screen shows " + texture.GetName() + " (" +
                          std::to_string(texture.Width()) + " x " +
                          std::to_string(texture.Height()) + ")");
    }
    LoadDllUI::ShowProgressRoot(true);
}

void GameCore::Update() {
    const int frames = std::max(1, m_handOverFrames);
    ++m_frames;
    const float done = std::min(1.0f, static_cast<float>(m_frames) / static_cast<float>(frames));
    LoadDllUI::Reset("", "正在进入游戏", kStart + (1.0f - kStart) * done);
    if (m_frames < frames) {
        return;
    }
    LoadDllUI::Hide();
    engine::Log::Info("GameCore: start-up finished, loading screen hidden");
    SetEnabled(false);
    if (m_quitWhenDone) {
        engine::Application::Quit(0);
    }
}
