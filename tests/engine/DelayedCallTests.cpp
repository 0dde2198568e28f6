// Delayed and repeating calls by name: timing, firing on inactive objects, cancelling.
#include "platform/engine/Behaviour.h"
#include "platform/engine/Log.h"
#include "platform/engine/Player.h"
#include "platform/engine/Time.h"
#include "tests/engine/EngineTestSupport.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// Hides its object at its first frame and shows it again `delayTime` seconds later.
class Delay : public Behaviour {
public:
    float delayTime = 1.0f;
    std::vector<int> firedAtFrames;

    Delay() {
        RegisterMethod("DelayFunc", [this] {
            firedAtFrames.push_back(Time::FrameCount());
            GetGameObject().SetActive(true);
        });
    }

protected:
    void Start() override {
        GetGameObject().SetActive(false);
        Invoke("DelayFunc", delayTime);
    }
};

TEST(DelayedCalls, FireOnAnInactiveObjectAtTheirTime) {
    Player player;
    auto delay = GameObject::Create<Delay>("Fx")->GetComponent<Delay>();
    player.Step(0.25f); // Start: hidden, due at 0.25 + 1.0
    EXPECT_FALSE(delay->GetGameObject().ActiveSelf());
    EXPECT_TRUE(delay->IsInvoking("DelayFunc"));
    for (int i = 0; i < 6; ++i) {
        player.Step(0.25f);
    }
    EXPECT_EQ(delay->firedAtFrames, (std::vector<int>{5}));
    EXPECT_TRUE(delay->GetGameObject().ActiveSelf());
    EXPECT_FALSE(delay->IsInvoking());
}

class Repeat : public Behaviour {
public:
    std::vector<std::string> calls;
    Repeat() {
        RegisterMethod("OnFxBorn", [this] {
            calls.push_back("born@" + std::to_string(Time::FrameCount()));
            Invoke("OnFxDead", 0.5f);
        });
        RegisterMethod("OnFxDead",
                       [this] { calls.push_back("dead@" + std::to_string(Time::FrameCount())); });
    }
};

TEST(DelayedCalls, RepeatingCallsAndCancel) {
    Player player;
    auto go = GameObject::Create<Repeat>("Fx");
    auto repeat = go->GetComponent<Repeat>();
    repeat->InvokeRepeating("OnFxBorn", 0.5f, 1.0f); // due 0.5, 1.5, 2.5 ...
    go->SetActive(false);
    for (int i = 0; i < 10; ++i) {
        player.Step(0.25f); // frame i+1 ends at time (i+1) * 0.25
    }
    EXPECT_EQ(repeat->calls,
              (std::vector<std::string>{"born@2", "dead@4", "born@6", "dead@8", "born@10"}));
    repeat->CancelInvoke("OnFxBorn");
    EXPECT_FALSE(repeat->IsInvoking("OnFxBorn"));
    EXPECT_TRUE(repeat->IsInvoking("OnFxDead"));
    repeat->CancelInvoke();
    EXPECT_FALSE(repeat->IsInvoking());
    player.Step(2.0f);
    EXPECT_EQ(repeat->calls.size(), 5u);
    EXPECT_THROW(repeat->InvokeRepeating("OnFxBorn", 0.0f, 0.0f), ArgumentOutOfRangeException);
}

TEST(DelayedCalls, UnknownNamesAreRefusedAndDestroyedTargetsDropped) {
    enginetest::LogCapture log({LogType::Error});
    const std::vector<std::string>& errors = log.lines;
    Player player;
    auto go = GameObject::Create<Repeat>("Fx");
    auto repeat = go->GetComponent<Repeat>();
    repeat->Invoke("Missing", 0.0f);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("Trying to Invoke method: "), std::string::npos);
    EXPECT_NE(errors[0].find("Repeat.Missing couldn't be called."), std::string::npos);
    EXPECT_FALSE(repeat->IsInvoking());

    repeat->InvokeRepeating("OnFxBorn", 0.0f, 0.1f);
    Object::DestroyImmediate(go);
    EXPECT_EQ(player.GetWorld().Calls().PendingCount(), 1u);
    player.Step(1.0f);
    EXPECT_EQ(player.GetWorld().Calls().PendingCount(), 0u);
}

} // namespace
