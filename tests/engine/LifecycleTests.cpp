// The order of life-cycle moments for placed, added-to-active and added-to-inactive components,
// activation through a parent, enabling, disabling and destruction.
#include "platform/engine/Behaviour.h"
#include "platform/engine/Log.h"
#include "platform/engine/Player.h"
#include "tests/engine/EngineTestSupport.h"

#include <functional>
#include <gtest/gtest.h>
#include <stdexcept>
#include <string>
#include <vector>

using namespace engine;

namespace {

std::vector<std::string> g_journal;

void Mark(const std::string& text) {
    g_journal.push_back(text);
}

// Writes "<object>.<moment>" for every moment; `setting` shows what it saw at Awake.
class Recorder : public Behaviour {
public:
    std::string setting;

protected:
    void Awake() override {
        Mark(GetName() + ".Awake" + (setting.empty() ? "" : "(" + setting + ")"));
    }
    void OnEnable() override { Mark(GetName() + ".OnEnable"); }
    void Start() override { Mark(GetName() + ".Start"); }
    void Update() override { Mark(GetName() + ".Update"); }
    void LateUpdate() override { Mark(GetName() + ".LateUpdate"); }
    void OnDisable() override { Mark(GetName() + ".OnDisable"); }
    void OnDestroy() override { Mark(GetName() + ".OnDestroy"); }
};

struct LifecycleCase {
    const char* name;
    std::function<void(Player&)> script;
    std::vector<std::string> expected;
};

void Frame(Player& player) {
    Mark("-frame-");
    player.Step(0.1f);
}

const LifecycleCase kCases[] = {
    {"PlacedInSceneGetsMomentsAfterTheWholeBuild",
     [](Player& p) {
         p.LoadScene("Level", [] {
             auto a = GameObject::Create("A");
             a->AddComponent<Recorder>()->setting = "set before Awake";
             auto b = GameObject::Create("B");
             b->GetTransform().SetParent(ObjectPtr<Transform>(&a->GetTransform()));
             b->AddComponent<Recorder>();
             Mark("built");
         });
         Frame(p);
         Frame(p);
     },
     {"-frame-", "built", "A.Awake(set before Awake)", "A.OnEnable", "B.Awake", "B.OnEnable",
      "A.Start", "B.Start", "A.Update", "B.Update", "A.LateUpdate", "B.LateUpdate", "-frame-",
      "A.Update", "B.Update", "A.LateUpdate", "B.LateUpdate"}},
    {"AddedToActiveRunsAwakeAndEnableInsideTheAdd",
     [](Player& p) {
         auto a = GameObject::Create("A");
         a->AddComponent<Recorder>();
         Mark("added");
         Frame(p);
     },
     {"A.Awake", "A.OnEnable", "added", "-frame-", "A.Start", "A.Update", "A.LateUpdate"}},
    {"AddedToInactiveWaitsForActivation",
     [](Player& p) {
         auto a = GameObject::Create("A");
         a->SetActive(false);
         a->AddComponent<Recorder>();
         Mark("added");
         Frame(p);
         a->SetActive(true);
         Frame(p);
     },
     {"added", "-frame-", "A.Awake", "A.OnEnable", "-frame-", "A.Start", "A.Update",
      "A.LateUpdate"}},
    {"ActivatingAParentWakesItsChildrenSelfFirstDepthFirst",
     [](Player&) {
         auto root = GameObject::Create("Root");
         root->SetActive(false);
         auto child = GameObject::Create("Child");
         child->GetTransform().SetParent(ObjectPtr<Transform>(&root->GetTransform()));
         auto grandChild = GameObject::Create("GrandChild");
         grandChild->GetTransform().SetParent(ObjectPtr<Transform>(&child->GetTransform()));
         auto sibling = GameObject::Create("Sibling");
         sibling->GetTransform().SetParent(ObjectPtr<Transform>(&root->GetTransform()));
         auto off = GameObject::Create("Off");
         off->SetActive(false);
         off->GetTransform().SetParent(ObjectPtr<Transform>(&root->GetTransform()));
         for (auto go : {sibling, grandChild, child, root, off}) {
             go->AddComponent<Recorder>();
         }
         Mark("added");
         root->SetActive(true);
         Mark("deactivate");
         root->SetActive(false);
     },
     {"added", "Root.Awake", "Root.OnEnable", "Child.Awake", "Child.OnEnable", "GrandChild.Awake",
      "GrandChild.OnEnable", "Sibling.Awake", "Sibling.OnEnable", "deactivate", "Root.OnDisable",
      "Child.OnDisable", "GrandChild.OnDisable", "Sibling.OnDisable"}},
    {"DisabledComponentIsAwokenButNotEnabled",
     [](Player& p) {
         auto a = GameObject::Create("A");
         a->SetActive(false);
         auto r = a->AddComponent<Recorder>();
         r->SetEnabled(false);
         a->SetActive(true);
         Frame(p);
         r->SetEnabled(true);
         Frame(p);
     },
     {"A.Awake", "-frame-", "A.OnEnable", "-frame-", "A.Start", "A.Update", "A.LateUpdate"}},
    {"DisableBeforeStartDelaysStartUntilEnabledAgain",
     [](Player& p) {
         auto a = GameObject::Create("A");
         auto r = a->AddComponent<Recorder>();
         r->SetEnabled(false);
         Frame(p);
         r->SetEnabled(true);
         Frame(p);
     },
     {"A.Awake", "A.OnEnable", "A.OnDisable", "-frame-", "A.OnEnable", "-frame-", "A.Start",
      "A.Update", "A.LateUpdate"}},
    {"DestroyRunsDisableThenDestroyAtTheEndOfTheFrame",
     [](Player& p) {
         auto a = GameObject::Create("A");
         a->AddComponent<Recorder>();
         Frame(p);
         Object::Destroy(a);
         Mark("queued");
         Frame(p);
         Frame(p);
     },
     {"A.Awake", "A.OnEnable", "-frame-", "A.Start", "A.Update", "A.LateUpdate", "queued",
      "-frame-", "A.Update", "A.LateUpdate", "A.OnDisable", "A.OnDestroy", "-frame-"}},
    {"DestroyImmediateOfAParentTakesTheChildren",
     [](Player&) {
         auto root = GameObject::Create("Root");
         auto child = GameObject::Create("Child");
         child->GetTransform().SetParent(ObjectPtr<Transform>(&root->GetTransform()));
         root->AddComponent<Recorder>();
         child->AddComponent<Recorder>();
         Object::DestroyImmediate(root);
         Mark("done");
     },
     {"Root.Awake", "Root.OnEnable", "Child.Awake", "Child.OnEnable", "Root.OnDisable",
      "Child.OnDisable", "Root.OnDestroy", "Child.OnDestroy", "done"}},
    {"NeverAwokenComponentHasNoDestroyMoment",
     [](Player&) {
         auto a = GameObject::Create("A");
         a->SetActive(false);
         a->AddComponent<Recorder>();
         Object::DestroyImmediate(a);
         Mark("done");
     },
     {"done"}},
    {"MovingUnderAnInactiveParentDisables",
     [](Player&) {
         auto parent = GameObject::Create("Parent");
         parent->SetActive(false);
         auto a = GameObject::Create("A");
         a->AddComponent<Recorder>();
         a->GetTransform().SetParent(ObjectPtr<Transform>(&parent->GetTransform()));
         Mark("moved");
         a->GetTransform().SetParent(nullptr);
     },
     {"A.Awake", "A.OnEnable", "A.OnDisable", "moved", "A.OnEnable"}},
    {"SceneLoadDestroysAllButKeptObjects",
     [](Player& p) {
         auto kept = GameObject::Create("Kept");
         kept->AddComponent<Recorder>();
         GameObject::KeepAcrossLoads(kept);
         auto gone = GameObject::Create("Gone");
         gone->AddComponent<Recorder>();
         p.LoadScene("Next", [] { Mark("building"); });
         Frame(p);
     },
     {"Kept.Awake", "Kept.OnEnable", "Gone.Awake", "Gone.OnEnable", "-frame-", "Gone.OnDisable",
      "Gone.OnDestroy", "building", "Kept.Start", "Kept.Update", "Kept.LateUpdate"}},
};

void PrintTo(const LifecycleCase& c, std::ostream* os) {
    *os << c.name;
}

class LifecycleTest : public ::testing::TestWithParam<LifecycleCase> {};

TEST_P(LifecycleTest, MomentsComeInEngineOrder) {
    g_journal.clear();
    {
        Player player;
        GetParam().script(player);
        EXPECT_EQ(g_journal, GetParam().expected);
    }
    g_journal.clear();
}

INSTANTIATE_TEST_SUITE_P(Table, LifecycleTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A hook that throws is logged as an error; the other components and later frames go on.
class Thrower : public Behaviour {
protected:
    void Update() override { throw std::runtime_error("boom"); }
};

TEST(Lifecycle, HookExceptionsAreLoggedNotPropagated) {
    enginetest::LogCapture log({LogType::Exception});
    const std::vector<std::string>& lines = log.lines;
    g_journal.clear();
    {
        Player player;
        auto a = GameObject::Create("A");
        a->AddComponent<Thrower>();
        a->AddComponent<Recorder>();
        player.Step(0.1f);
        player.Step(0.1f);
        EXPECT_EQ(lines, (std::vector<std::string>{"std::runtime_error: boom",
                                                   "std::runtime_error: boom"}));
        EXPECT_EQ(std::count(g_journal.begin(), g_journal.end(), "A.Update"), 2);
    }
}

// Components that change the hierarchy from inside their moments.
class SelfDestroyer : public Behaviour {
protected:
    void Update() override { Object::DestroyImmediate(ObjectPtr<GameObject>(&GetGameObject())); }
    void OnDestroy() override { Mark(GetName() + ".OnDestroy"); }
};

TEST(Lifecycle, DestroyImmediateFromInsideOwnUpdateIsSafe) {
    g_journal.clear();
    Player player;
    auto a = GameObject::Create("A");
    ObjectPtr<SelfDestroyer> d = a->AddComponent<SelfDestroyer>();
    auto b = GameObject::Create("B");
    b->AddComponent<Recorder>();
    player.Step(0.1f);
    EXPECT_FALSE(a);
    EXPECT_FALSE(d);
    EXPECT_EQ(std::count(g_journal.begin(), g_journal.end(), "A.OnDestroy"), 1);
    EXPECT_EQ(std::count(g_journal.begin(), g_journal.end(), "B.Update"), 1);
    player.Step(0.1f);
    EXPECT_EQ(std::count(g_journal.begin(), g_journal.end(), "B.Update"), 2);
}

} // namespace
