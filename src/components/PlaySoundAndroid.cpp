/*
 * Forwards sound calls to a Java object created in Awake. The optional _soundObj decides
 * everything afterwards: while it is empty, the three sound methods skip the Java call, so callers
 * need no platform check.
 */
#include "src/components/PlaySoundAndroid.h"

#include "platform/engine/Log.h"
#include "platform/engine/serial/TypeRegistry.h"
#include "src/components/AndroidPlayer.h"

FLOORGLOW_REGISTER_COMPONENT(PlaySoundAndroid, "PlaySoundAndroid");

void PlaySoundAndroid::Awake() {
    // Set before the platform check, so Instance also works off Android. A later component does
    // not replace a living first one.
    if (!_instance)
        _instance = engine::ObjectPtr<PlaySoundAndroid>(this);
    if (!android::JavaClassRegistry::Contains(components::kPlayerClass)) {
        engine::Log::Warning("PlaySoundAndroid: not running on Android, sounds stay silent");
        return;
    }
    const auto activity = android::AndroidJavaClass(components::kPlayerClass)
                              .GetStatic<android::JavaRef>(components::kCurrentActivityField);
    // A missing sound class throws here; the engine logs it and the component stays silent.
    _soundObj.emplace(kSoundClass, kSoundStreams, activity);
}

std::int32_t PlaySoundAndroid::loadSound(const std::string& soundName) {
    // The 0 here only means that there is no Java object; other ids come from the Java side.
    if (!_soundObj)
        return 0;
    // The caller passes the bare name: "click" becomes "click.mp3", while "click.mp3" would become
    // "click.mp3.mp3".
    return _soundObj->Call<std::int32_t>("loadSound", soundName + ".mp3");
}

void PlaySoundAndroid::playSound(std::int32_t soundId, float volume) {
    if (_soundObj)
        _soundObj->Call("playSound", soundId, volume);
}

void PlaySoundAndroid::unloadSound(std::int32_t soundId) {
    if (_soundObj)
        _soundObj->Call("unloadSound", soundId);
}
