// The sample game logic's core component, carried by "GameCore.prefab" of the code bundle and
// defined by the game-logic image (this folder, built as a shared object). Standing in for a real
// game's logic, it takes the loading screen over from the launcher, runs the demo stages
// (DemoStage.h) while filling the rest of its bar, ends the start-up with LoadDllUI::Hide and,
// when told to, asks the application to quit (the demo ends there).
#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/Task.h"
#include "platform/engine/serial/Archive.h"

#include <string>

class GameCore : public engine::Behaviour {
public:
    void Serialize(engine::Archive& ar) {
        ar.Field("handOverFrames", m_handOverFrames);
        ar.Field("quitWhenDone", m_quitWhenDone);
    }

    int HandOverFrames() const noexcept { return m_handOverFrames; }

    // Shows tip and the fraction done of the stage now running on the loading screen's bar; the
    // stages share the bar's part left after the launcher's code download.
    void SetProgress(const std::string& tip, float stageFraction);

    // Ends the road after the running stage, without hiding the loading screen, and quits with
    // exit code 1 (when quitting is on): the failure stays visible.
    void Fail(const std::string& why);

protected:
    void Start() override;
    // The bundle loader's per-frame step, which its user must call every frame.
    void Update() override;

private:
    engine::Task RunStages();

    // Frames the hand-over stage fills the bar over (default 30; 1 fills it at once).
    int m_handOverFrames = 30;
    // Ask the application to quit with code 0 once the loading screen is hidden (default true).
    bool m_quitWhenDone = true;
    std::size_t m_stage = 0;
    bool m_failed = false;
};
