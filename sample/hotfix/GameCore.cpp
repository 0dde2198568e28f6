#include "sample/hotfix/GameCore.h"

#include "platform/engine/Application.h"
#include "platform/engine/Log.h"
#include "platform/engine/Object.h"
#include "platform/engine/assets/Texture2D.h"
#include "platform/ui/UITexture.h"
#include "sample/hotfix/DemoStage.h"
#include "src/assets/BundleLoader.h"
#include "src/launcher/LoadDllUI.h"

#include <algorithm>
#include <exception>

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
    StartTask(RunStages());
}

void GameCore::Update() {
    Common::BundleLoader::Singleton().Update();
}

void GameCore::SetProgress(const std::string& tip, float stageFraction) {
    const auto stages = DemoStages();
    const float share = (1.0f - kStart) / static_cast<float>(stages.size());
    const float done = std::clamp(stageFraction, 0.0f, 1.0f);
    LoadDllUI::Reset("", tip, kStart + share * (static_cast<float>(m_stage) + done));
}

void GameCore::Fail(const std::string& why) {
    engine::Log::Error("GameCore: " + why);
    m_failed = true;
}

engine::Task GameCore::RunStages() {
    const auto stages = DemoStages();
    for (m_stage = 0; m_stage < stages.size() && !m_failed; ++m_stage) {
        engine::Log::Info(std::string("GameCore: stage ") + stages[m_stage].name);
        // A stage that throws ends the road as a failure the stage reported itself would.
        try {
            co_await stages[m_stage].run(*this);
        } catch (const std::exception& e) {
            Fail(std::string("stage ") + stages[m_stage].name + " failed: " + e.what());
        } catch (...) {
            Fail(std::string("stage ") + stages[m_stage].name + " failed: unknown error");
        }
    }
    if (m_failed) {
        if (m_quitWhenDone)
            engine::Application::Quit(1);
        co_return;
    }
    LoadDllUI::Hide();
    engine::Log::Info("GameCore: start-up finished, loading screen hidden");
    if (m_quitWhenDone)
        engine::Application::Quit(0);
}
