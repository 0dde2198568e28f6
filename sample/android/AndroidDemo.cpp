// floorglow-android-demo: the Android bridges, the fixed camera aspect and the Windows pickers,
// run headless on the device stand-in. Prints what the device saw and what the bridges logged.
#include "platform/engine/Application.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Player.h"
#include "platform/engine/render/Camera.h"
#include "sample/android/HeadlessDevice.h"
#include "src/components/FolderBrowserHelper.h"
#include "src/components/ForceAspectRatio.h"
#include "src/components/HideAndroidButtons.h"
#include "src/components/OpenFileManager.h"
#include "src/components/PlaySoundAndroid.h"

#include <cstdio>
#include <string>

namespace {

// Prints everything the device has recorded so far, not just what is new since an earlier call;
// `when` is only a label.
void PrintVisibility(const sample::HeadlessDevice& device, const char* when) {
    for (const auto& change : device.VisibilityChanges())
        std::printf("%s: decor view flags %d set on thread \"%s\"\n", when, change.flags,
                    change.threadName.c_str());
}

} // namespace

int main() {
    engine::Log::SetEchoToStderr(false);
    // With the echo to stderr off, this handler puts the log lines on stdout, in one stream with
    // the demo's own prints.
    engine::Log::Subscribe([](const std::string& text, const std::string&, engine::LogType type) {
        std::printf("log (%s): %s\n", std::string(engine::ToString(type)).c_str(), text.c_str());
    });
    // Declared outside the player's block so that it outlives the player and the components, which
    // reach Java through the classes the device registers.
    sample::HeadlessDevice device;
    {
        engine::Player player;
        engine::Screen::SetSize(2400, 1080);
        auto bridges = engine::GameObject::Create("Bridges");
        bridges->AddComponent<HideAndroidButtons>();
        bridges->AddComponent<PlaySoundAndroid>();
        auto camera = bridges->AddComponent<engine::Camera>();
        bridges->AddComponent<ForceAspectRatio>();
        player.Step(1.0f / 60.0f);
        // Posted runnables run on the device's own thread; without this wait the record could be
        // read before they have written to it.
        device.WaitForUiThread();
        PrintVisibility(device, "start");

        player.SetApplicationFocus(false);
        // Focus goes and returns before the next step. The count printed below is a running total,
        // so it includes the changes made at the start.
        player.SetApplicationFocus(true);
        player.Step(1.0f / 60.0f);
        device.WaitForUiThread();
        std::printf("after regaining focus: %zu visibility changes\n",
                    device.VisibilityChanges().size());
        // The screen's own aspect is 2400 / 1080, about 2.2222, for comparison with the camera's.
        std::printf("camera aspect %.4f on a 2400 x 1080 screen\n", camera->GetAspect());

        const auto sound = PlaySoundAndroid::Instance();
        const int id = sound->loadSound("tap");
        sound->playSound(id, 0.8f);
        sound->unloadSound(id);
        for (const auto& call : device.SoundCalls())
            std::printf("sound object %d: %s %s id %d volume %.1f\n", call.soundObject,
                        call.method.c_str(), call.name.c_str(), call.id, call.volume);
    }

    // The player is gone by this point; the callbacks capture nothing, so they hold on to nothing
    // from its block.
    FolderBrowserHelper::SelectPicture(
        [](const std::string& path) { std::printf("picked %s\n", path.c_str()); });
    OpenFileManager::OpenFile(
        [](const std::string& path) { std::printf("opened %s\n", path.c_str()); });
    return 0;
}
