// Keeps the Android activity in immersive full-screen mode (status and navigation bars hidden):
// from its start, and again at every regained focus, it posts the change to the Android UI
// thread. Off Android (no player class in the Java bridge) it does nothing.
#pragma once

#include "platform/android/JavaValue.h"
#include "platform/engine/Behaviour.h"

class HideAndroidButtons : public engine::Behaviour {
public:
    // The Android view flags of those names; together 4102.
    static constexpr int SYSTEM_UI_FLAG_IMMERSIVE_STICKY = 4096;
    static constexpr int SYSTEM_UI_FLAG_HIDE_NAVIGATION = 2;
    static constexpr int SYSTEM_UI_FLAG_FULLSCREEN = 4;

protected:
    void Start() override;
    void OnApplicationFocus(bool hasFocus) override;

private:
    void TurnImmersiveModeOn();

    android::JavaRef activity; // the current activity, taken at start
    bool isStart = false;      // set once the component has started
};
