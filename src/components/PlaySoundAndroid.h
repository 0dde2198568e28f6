// Plays sounds through the Android application's native sound class: each component owns one Java
// "com.brevalta.bridge.AudioCenter" object, made when it wakes. The game logic reaches the first
// component to wake through Instance. Off Android (no player class in the Java bridge) it warns
// once when it wakes; loadSound then answers 0 and the other calls do nothing.
#pragma once

#include "platform/android/AndroidJavaObject.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/ObjectPtr.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

class PlaySoundAndroid : public engine::Behaviour {
public:
    // The Java sound class and the number its constructor takes before the activity.
    static constexpr std::string_view kSoundClass = "com.brevalta.bridge.AudioCenter";
    static constexpr std::int32_t kSoundStreams = 10;

    // The first component of this kind that woke, while it lives; else missing.
    static engine::ObjectPtr<PlaySoundAndroid> Instance() { return _instance; }

    // Loads "<soundName>.mp3" (the extension is always appended) and answers the sound's id.
    std::int32_t loadSound(const std::string& soundName);
    void playSound(std::int32_t soundId, float volume);
    void unloadSound(std::int32_t soundId);

protected:
    void Awake() override;

private:
    static inline engine::ObjectPtr<PlaySoundAndroid> _instance;
    std::optional<android::AndroidJavaObject> _soundObj; // this component's Java sound object
};
