// The order of one frame: frame hooks, Start, Update, delayed calls, tasks, LateUpdate, OnGUI,
// deferred destruction; plus the focus, gizmo and editor-reset hooks.
#include "platform/engine/Behaviour.h"
#include "platform/engine/Player.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

std::vector<std::string> g_order;

class Everything : public Behaviour {
public:
    int resets = 0;
    Everything() {
        RegisterMethod("Delayed", [] { g_order.push_back("delayed call"); });
    }
    void Reset() override { ++resets; }

protected:
    void Start() override {
        g_order.push_back("Start");
        Invoke("Delayed", 0.0f);
        StartTask([]() -> Task {
            g_order.push_back("task first step");
            co_await NextFrame();
            g_order.push_back("task resumed");
        }());
    }
    void Update() override { g_order.push_back("Update"); }
    void LateUpdate() override { g_order.push_back("LateUpdate"); }
    void OnGUI() override { g_order.push_back("OnGUI"); }
    void OnDestroy() override { g_order.push_back("OnDestroy"); }
    void OnApplicationFocus(bool focused) override {
        g_order.push_back(focused ? "focus" : "blur");
    }
    void OnDrawGizmos() override { g_order.push_back("gizmos"); }
};

TEST(FrameOrder, OneFrameInEngineOrder) {
    g_order.clear();
    Player player;
    auto go = GameObject::Create<Everything>("All");
    const auto hook = player.AddFrameHook([&] {
        g_order.push_back("frame hook");
        // A hook added while hooks run waits for the next frame.
        if (g_order.size() == 1) {
            player.AddFrameHook([] { g_order.push_back("late hook"); });
        }
    });
    player.Step(0.1f);
    EXPECT_EQ(g_order, (std::vector<std::string>{"frame hook", "Start", "task first step", "Update",
                                                 "delayed call", "LateUpdate", "OnGUI"}));
    g_order.clear();
    Object::Destroy(go);
    player.RemoveFrameHook(hook);
    player.Step(0.1f);
    EXPECT_EQ(g_order, (std::vector<std::string>{"late hook", "Update", "task resumed",
                                                 "LateUpdate", "OnGUI", "OnDestroy"}));
}

TEST(FrameOrder, FocusGizmosAndResetReachEnabledBehaviours) {
    g_order.clear();
    Player player;
    GameObject::Create<Everything>("On");
    auto off = GameObject::Create<Everything>("Off")->GetComponent<Everything>();
    off->SetEnabled(false);
    player.Step(0.1f);
    g_order.clear();
    player.SetApplicationFocus(false);
    player.DrawGizmos();
    EXPECT_EQ(g_order, (std::vector<std::string>{"blur", "gizmos"}));
    off->Reset();
    EXPECT_EQ(off->resets, 1);
}

// Behaviours that override some of the per-frame hooks, in every way a type can: publicly,
// protected, privately, or through a class in between.
class Silent : public Behaviour {};
class PublicUpdate : public Behaviour {
public:
    void Update() override { g_order.push_back("PublicUpdate"); }
};
class PrivateLate : public Behaviour {
    void LateUpdate() override { g_order.push_back("PrivateLate"); }
};
class ProtectedGUI : public Behaviour {
protected:
    void OnGUI() override { g_order.push_back("ProtectedGUI"); }
};
class InheritsGUI : public ProtectedGUI {};
class SilentAgain : public Silent {
protected:
    void Start() override { g_order.push_back("SilentAgain Start"); }
};

TEST(FrameOrder, PerFrameHooksRunOnlyForTypesThatOverrideThem) {
    g_order.clear();
    Player player;
    auto go = GameObject::Create("Mixed");
    go->AddComponent<Silent>();
    go->AddComponent<PublicUpdate>();
    go->AddComponent<InheritsGUI>();
    go->AddComponent<SilentAgain>();
    go->AddComponent<PrivateLate>();
    go->AddComponent<ProtectedGUI>();
    auto second = go->AddComponent<PublicUpdate>();
    player.Step(0.1f);
    EXPECT_EQ(g_order,
              (std::vector<std::string>{"SilentAgain Start", "PublicUpdate", "PublicUpdate",
                                        "PrivateLate", "ProtectedGUI", "ProtectedGUI"}));
    const FrameLoop& frame = player.GetWorld().Frame();
    EXPECT_EQ(frame.EnabledCount(), 7u);
    EXPECT_EQ(frame.UpdateCount(), 2u);

    // Disabled and enabled again: stepped again, now last in enable order.
    g_order.clear();
    auto first = go->GetComponent<PublicUpdate>();
    first->SetEnabled(false);
    player.Step(0.1f);
    first->SetEnabled(true);
    player.Step(0.1f);
    EXPECT_EQ(g_order, (std::vector<std::string>{"PublicUpdate", "PrivateLate", "ProtectedGUI",
                                                 "ProtectedGUI", "PublicUpdate", "PublicUpdate",
                                                 "PrivateLate", "ProtectedGUI", "ProtectedGUI"}));
    EXPECT_EQ(frame.UpdateCount(), 2u);
    Object::DestroyImmediate(second);
    EXPECT_EQ(frame.UpdateCount(), 1u);
}

} // namespace
