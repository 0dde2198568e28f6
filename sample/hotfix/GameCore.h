// The sample game logic's core component, carried by "GameCore.prefab" of the code bundle and
// defined by the game-logic image (this folder, built as a shared object). Standing in for a real
// game's logic, it takes the loading screen over from the launcher, fills the rest of its bar
// over a few frames, ends the start-up with LoadDllUI::Hide and, when told to, asks the
// application to quit (the demo ends there).
#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/serial/Archive.h"

class GameCore : public engine::Behaviour {
public:
    void Serialize(engine::Archive& ar) {
        ar.Field("handOverFrames", m_handOverFrames);
        ar.Field("quitWhenDone", m_quitWhenDone);
    }

    // Frames the hand-over has run so far.
    int Frames() const noexcept { return m_frames; }

protected:
    void Start() override;
    void Update() override;

private:
    // Frames from taking over to hiding the loading screen (default 30; 1 hides at once).
    int m_handOverFrames = 30;
    // Ask the application to quit with code 0 once the loading screen is hidden (default true).
    bool m_quitWhenDone = true;
    int m_frames = 0;
};
