#include "platform/engine/GameObject.h"
#include "platform/engine/Player.h"
#include "sample/android/HeadlessDevice.h"
#include "src/components/HideAndroidButtons.h"
#include "src/components/PlaySoundAndroid.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

namespace {

constexpr float kFrame = 1.0f / 60.0f;

TEST(HideAndroidButtonsTests, StartAndEachRegainedFocusPostTheFlagsToTheUiThread) {
    sample::HeadlessDevice device;
    engine::Player player;
    auto go = engine::GameObject::Create("Immersive");
    go->AddComponent<HideAndroidButtons>();

    // Focus before the component has started does nothing.
    player.SetApplicationFocus(true);
    device.WaitForUiThread();
    EXPECT_TRUE(device.VisibilityChanges().empty());

    player.Step(kFrame); // Start posts one runnable
    device.WaitForUiThread();
    auto changes = device.VisibilityChanges();
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0].flags, 4102);
    EXPECT_EQ(changes[0].thread, device.UiThreadId());
    EXPECT_NE(changes[0].thread, std::this_thread::get_id());
    EXPECT_EQ(changes[0].threadName, "android-ui");

    player.SetApplicationFocus(false); // losing focus: nothing
    player.SetApplicationFocus(true);
    player.SetApplicationFocus(true);
    device.WaitForUiThread();
    EXPECT_EQ(device.VisibilityChanges().size(), 3u);
}

TEST(HideAndroidButtonsTests, OffAndroidNothingHappens) {
    engine::Player player;
    testsupport::LogCapture log;
    auto go = engine::GameObject::Create("Immersive");
    go->AddComponent<HideAndroidButtons>();
    player.Step(kFrame);
    player.SetApplicationFocus(true);
    EXPECT_TRUE(log.Lines().empty());
}

TEST(PlaySoundAndroidTests, FirstToWakeIsInstanceAndEachOwnsItsSoundObject) {
    sample::HeadlessDevice device;
    engine::Player player;
    auto first = engine::GameObject::Create("First")->AddComponent<PlaySoundAndroid>();
    auto second = engine::GameObject::Create("Second")->AddComponent<PlaySoundAndroid>();
    EXPECT_EQ(PlaySoundAndroid::Instance().Get(), first.Get());

    const auto objects = device.SoundObjects();
    ASSERT_EQ(objects.size(), 2u);
    EXPECT_EQ(objects[0].streams, 10);
    EXPECT_TRUE(objects[0].withActivity);

    // Ids come from the component's own sound object and round-trip through it.
    const int tap = first->loadSound("tap");
    const int again = first->loadSound("drum.mp3"); // the extension is appended regardless
    const int other = second->loadSound("tap");
    EXPECT_EQ(tap, 1);
    EXPECT_EQ(again, 2);
    EXPECT_EQ(other, 1);
    first->playSound(tap, 0.5f);
    first->unloadSound(tap);
    second->playSound(other, 1.0f);

    const auto calls = device.SoundCalls();
    ASSERT_EQ(calls.size(), 6u);
    EXPECT_EQ(calls[0].name, "tap.mp3");
    EXPECT_EQ(calls[1].name, "drum.mp3.mp3");
    EXPECT_EQ(calls[2].soundObject, 2);
    EXPECT_EQ(calls[3].method, "playSound");
    EXPECT_FLOAT_EQ(calls[3].volume, 0.5f);
    EXPECT_EQ(calls[4].method, "unloadSound");
    EXPECT_EQ(calls[5].soundObject, 2);
    // The Java side refuses an id it never gave; the error comes back across the bridge.
    EXPECT_THROW(first->playSound(tap, 1.0f), android::JavaException);

    // A later component takes over only once the first is gone.
    engine::Object::DestroyImmediate(&first->GetGameObject());
    EXPECT_FALSE(PlaySoundAndroid::Instance());
    auto third = engine::GameObject::Create("Third")->AddComponent<PlaySoundAndroid>();
    EXPECT_EQ(PlaySoundAndroid::Instance().Get(), third.Get());
}

TEST(PlaySoundAndroidTests, MissingSoundClassOrOffAndroidIsLoggedAtWakingAndStaysSilent) {
    engine::Player player;
    {
        testsupport::LogCapture log;
        auto quiet = engine::GameObject::Create("Quiet")->AddComponent<PlaySoundAndroid>();
        EXPECT_EQ(log.Texts(engine::LogType::Warning).size(), 1u);
        EXPECT_EQ(quiet->loadSound("tap"), 0);
        quiet->playSound(1, 1.0f);
        quiet->unloadSound(1);
        EXPECT_EQ(log.Lines().size(), 1u);
    }
    sample::HeadlessDevice device;
    android::JavaClassRegistry::Unregister("com.brevalta.bridge.AudioCenter");
    testsupport::LogCapture log;
    auto silent = engine::GameObject::Create("NoClass")->AddComponent<PlaySoundAndroid>();
    ASSERT_FALSE(log.Lines().empty());
    EXPECT_NE(log.Lines().back().text.find("com.brevalta.bridge.AudioCenter"), std::string::npos)
        << log.Lines().back().text;
    EXPECT_EQ(silent->loadSound("tap"), 0);
}

} // namespace
