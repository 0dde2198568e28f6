/*
 * Fetches the current activity once at start, then sends a runnable to Android's UI thread that
 * sets the visibility flags on the window's decor view. Start and each regained focus share this
 * one path. The detour is needed because Android lets views be changed only from the thread that
 * owns them.
 */
#include "src/components/HideAndroidButtons.h"

#include "platform/android/AndroidJavaObject.h"
#include "platform/android/JavaRunnable.h"
#include "platform/engine/serial/TypeRegistry.h"
#include "src/components/AndroidPlayer.h"

FLOORGLOW_REGISTER_COMPONENT(HideAndroidButtons, "HideAndroidButtons");

void HideAndroidButtons::Start() {
    if (!android::JavaClassRegistry::Contains(components::kPlayerClass))
        return; // not on Android: there are no system bars to hide
    activity = android::AndroidJavaClass(components::kPlayerClass)
                   .GetStatic<android::JavaRef>(components::kCurrentActivityField);
    // Set after the activity is stored, so a focus event arriving earlier, or off Android, does
    // not call into an empty reference.
    isStart = true;
    TurnImmersiveModeOn();
}

void HideAndroidButtons::OnApplicationFocus(bool hasFocus) {
    // Android can bring the bars back while another window has the focus, so the flags are set
    // again on return.
    if (hasFocus && isStart)
        TurnImmersiveModeOn();
}

void HideAndroidButtons::TurnImmersiveModeOn() {
    // The runnable runs on the UI thread and reads only its own copy of the activity reference.
    const android::JavaRef target = activity;
    android::AndroidJavaObject(activity).Call(
        "runOnUiThread", android::MakeRunnable([target] {
            const android::AndroidJavaObject window(
                android::AndroidJavaObject(target).Call<android::JavaRef>("getWindow"));
            const android::AndroidJavaObject view(window.Call<android::JavaRef>("getDecorView"));
            view.Call("setSystemUiVisibility", SYSTEM_UI_FLAG_IMMERSIVE_STICKY |
                                                   SYSTEM_UI_FLAG_HIDE_NAVIGATION |
                                                   SYSTEM_UI_FLAG_FULLSCREEN);
        }));
}
