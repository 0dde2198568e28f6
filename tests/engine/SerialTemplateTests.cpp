// Instantiate: copies of live trees and of template assets carry every persisted field, point
// their internal references into the copy and their outside references at the same objects, run
// the hooks and then the placed life-cycle moments; bad templates build nothing.
#include "platform/engine/Player.h"
#include "platform/engine/serial/Instantiate.h"
#include "platform/engine/serial/ObjectTree.h"
#include "platform/engine/serial/SceneFile.h"
#include "platform/io/File.h"
#include "tests/engine/EngineTestSupport.h"
#include "tests/engine/SerialTestComponents.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace engine;
using enginetest::Dancer;
using enginetest::Journal;
using Lines = std::vector<std::string>;

namespace {

// "Troupe" (a dancer) with the children "A" (a dancer) and "B" (inactive, a dancer), and an
// object "Stage" outside the tree.
struct Troupe {
    // Members initialise in this order, before the constructor body links A and B to the root.
    // Stage is never given a parent, which makes it the outside object that the copies must share
    // or drop. Each test creates its Player before building a Troupe.
    ObjectPtr<GameObject> stage = GameObject::Create("Stage");
    ObjectPtr<GameObject> root = GameObject::Create("Troupe");
    ObjectPtr<GameObject> a = GameObject::Create("A");
    ObjectPtr<GameObject> b = GameObject::Create("B");
    ObjectPtr<Dancer> d0, dA, dB;

    Troupe() {
        a->GetTransform().SetParent(ObjectPtr<Transform>(&root->GetTransform()), false);
        b->GetTransform().SetParent(ObjectPtr<Transform>(&root->GetTransform()), false);
        // Deactivated before it gets its dancer, so that dancer has no Start in the later frame,
        // and neither does the one in its copy.
        b->SetActive(false);
        root->SetLayer(5);
        root->GetTransform().SetLocalPosition({1, 2, 3});
        root->GetTransform().SetLocalRotation(Quaternion::Euler(0, 90, 0));
        root->GetTransform().SetLocalScale({2, 2, 2});
        a->GetTransform().SetLocalPosition({0, 1, 0});
        d0 = root->AddComponent<Dancer>();
        dA = a->AddComponent<Dancer>();
        dB = b->AddComponent<Dancer>();
        d0->title = "lead";
        d0->count = 3;
        d0->speed = 1.5f;
        d0->step = enginetest::Step::Jump;
        d0->offset = {0.5f, 0, -1};
        d0->tint = Color::red;
        d0->beats = {0.25f, 0.5f};
        d0->partner = a;
        d0->anchor = ObjectPtr<Transform>(&a->GetTransform());
        d0->stage = stage;
        // The list refers to its own owner, to a disabled dancer and to one on an inactive object,
        // so remapping has to cover all three.
        d0->troupe = {d0, dA, dB};
        d0->tally.live = {{1, "one"}, {2, "two"}};
        // Gives the original a value that the copy must lack; an empty cache in the copy shows
        // that only visited fields are carried over.
        d0->cache = "not persisted";
        dA->lead = d0;
        dA->SetEnabled(false);
        // Drops what the setup itself logged, so that tests can compare the journal from its first
        // entry.
        Journal().clear();
    }
};

TEST(SerialTemplate, CopyOfALiveTree) {
    Player player;
    Troupe t;
    ObjectPtr<GameObject> copy = Instantiate(t.root);

    EXPECT_EQ(Journal(), (Lines{// originals, written in tree order: outer hook, then nested ones
                                "Troupe.before", "tally.before", "A.before", "tally.before",
                                "B.before", "tally.before",
                                // copies, read in tree order: nested hooks first
                                "tally.after(2)", "Troupe.after", "tally.after(0)", "A.after",
                                "tally.after(0)", "B.after",
                                // then the placed moments, references already in place; the
                                // disabled dancer wakes but is not enabled, the inactive one waits
                                "Troupe(Clone).Awake(partner A)", "Troupe(Clone).OnEnable",
                                "A.Awake(partner none)"}));

    ASSERT_TRUE(copy);
    EXPECT_NE(copy, t.root);
    EXPECT_EQ(copy->GetName(), "Troupe(Clone)");
    EXPECT_EQ(copy->GetLayer(), 5);
    Transform& ct = copy->GetTransform();
    EXPECT_EQ(ct.GetLocalPosition(), Vector3(1, 2, 3));
    EXPECT_EQ(ct.GetLocalScale(), Vector3(2, 2, 2));
    EXPECT_LT(Quaternion::Angle(ct.GetLocalRotation(), Quaternion::Euler(0, 90, 0)), 1e-3f);
    ASSERT_EQ(ct.ChildCount(), 2);
    GameObject& ca = ct.GetChild(0)->GetGameObject();
    // The child order is part of what is copied: A has to be at index 0 and B at index 1, as they
    // were parented.
    GameObject& cb = ct.GetChild(1)->GetGameObject();
    EXPECT_EQ(ca.GetName(), "A");
    EXPECT_EQ(ca.GetTransform().GetLocalPosition(), Vector3(0, 1, 0));
    EXPECT_FALSE(cb.ActiveSelf());

    ObjectPtr<Dancer> c0 = copy->GetComponent<Dancer>();
    ObjectPtr<Dancer> cA = ca.GetComponent<Dancer>();
    ObjectPtr<Dancer> cB = cb.GetComponent<Dancer>();
    ASSERT_TRUE(c0 && cA && cB);
    EXPECT_EQ(c0->title, "lead");
    EXPECT_EQ(c0->count, 3);
    EXPECT_EQ(c0->speed, 1.5f);
    EXPECT_EQ(c0->step, enginetest::Step::Jump);
    EXPECT_EQ(c0->offset, Vector3(0.5f, 0, -1));
    EXPECT_EQ(c0->tint, Color::red);
    EXPECT_EQ(c0->beats, (std::vector<float>{0.25f, 0.5f}));
    EXPECT_EQ(c0->tally.live, t.d0->tally.live);
    EXPECT_EQ(c0->cache, "");
    EXPECT_FALSE(cA->IsEnabled());
    // Inside the tree: into the copy. Outside: the same object.
    EXPECT_EQ(c0->partner.Get(), &ca);
    EXPECT_EQ(c0->anchor.Get(), &ca.GetTransform());
    EXPECT_EQ(cA->lead, c0);
    EXPECT_EQ(c0->stage, t.stage);
    // The references are compared in order with the copy's own dancers, including the reference
    // from the lead to itself.
    EXPECT_EQ(c0->troupe, (std::vector<ObjectPtr<Dancer>>{c0, cA, cB}));
    // The original is untouched.
    EXPECT_EQ(t.d0->partner, t.a);
    EXPECT_EQ(t.dA->lead, t.d0);

    Journal().clear();
    player.Step(0.02f);
    // No frame has run since the setup, so the original lead starts here as well, ahead of its
    // copy. The disabled dancers of both A objects and the inactive ones of both B objects stay
    // out.
    EXPECT_EQ(Journal(), (Lines{"Troupe.Start", "Troupe(Clone).Start"}));
}

TEST(SerialTemplate, CopyOfAComponentUnderAParent) {
    Player player;
    Troupe t;
    ObjectPtr<GameObject> holder = GameObject::Create("Holder");
    holder->GetTransform().SetLocalPosition({10, 0, 0});

    // Passing a component copies the whole object it sits on and returns the matching component of
    // the copy, which is why the object's name gains "(Clone)".
    ObjectPtr<Dancer> copy = Instantiate(t.dA, ObjectPtr<Transform>(&holder->GetTransform()));
    ASSERT_TRUE(copy);
    GameObject& go = copy->GetGameObject();
    EXPECT_EQ(go.GetName(), "A(Clone)");
    EXPECT_EQ(go.GetTransform().GetParent().Get(), &holder->GetTransform());
    EXPECT_EQ(go.GetTransform().GetLocalPosition(), Vector3(0, 1, 0)); // the local pose stays
    // The lead lives outside A's tree, so the copy follows the same one.
    EXPECT_EQ(copy->lead, t.d0);

    // Without a parent, a child's copy keeps its world pose at the scene root.
    ObjectPtr<GameObject> loose = Instantiate(t.a);
    EXPECT_EQ(loose->GetTransform().GetParent(), nullptr);
    // The world position is worked out through the original parent: the local (0, 1, 0) scaled by
    // 2 is (0, 2, 0), the turn about the y axis leaves it alone, and adding (1, 2, 3) gives (1, 4,
    // 3). Keeping the local pose instead would put the copy at (0, 1, 0).
    EXPECT_EQ(loose->GetTransform().GetPosition(), t.a->GetTransform().GetPosition());

    // An empty pointer is refused for each of the three kinds of source: object, template asset
    // and component.
    EXPECT_THROW(Instantiate(ObjectPtr<GameObject>()), ArgumentException);
    EXPECT_THROW(Instantiate(ObjectPtr<Prefab>()), ArgumentException);
    EXPECT_THROW(Instantiate(ObjectPtr<Dancer>()), ArgumentException);
}

TEST(SerialTemplate, TemplateAssetFromAFile) {
    enginetest::TempFolder folder;
    Player player;
    std::string text;
    {
        Troupe t;
        enginetest::LogCapture warnings;
        SceneFile::SaveTemplate(*t.root, folder / "Troupe.prefab");
        // The stage is outside the template and no resource: it cannot be written.
        EXPECT_TRUE(warnings.Contains("Stage"));
        // The text is taken out of the block before the tree is destroyed, so everything checked
        // below must come from the text and not from the live originals.
        text = io::File::ReadAllText(folder / "Troupe.prefab");
        Object::DestroyImmediate(t.root);
    }
    ObjectPtr<Prefab> prefab = Prefab::FromText("Troupe", text);
    EXPECT_EQ(prefab->RootName(), "Troupe");

    Journal().clear();
    ObjectPtr<GameObject> first = Instantiate(prefab);
    // A second copy from the same asset shows that making one does not use up or alter the
    // template.
    ObjectPtr<GameObject> second = Instantiate(prefab);
    // A template asset is data: only the copies' hooks run.
    EXPECT_EQ(Journal().front(), "tally.after(2)");
    EXPECT_EQ(std::count(Journal().begin(), Journal().end(), "Troupe.before"), 0);
    // One for each copy, from the lead dancer only.
    EXPECT_EQ(std::count(Journal().begin(), Journal().end(), "Troupe(Clone).OnEnable"), 2);

    ObjectPtr<Dancer> d1 = first->GetComponent<Dancer>();
    ObjectPtr<Dancer> d2 = second->GetComponent<Dancer>();
    EXPECT_EQ(first->GetName(), "Troupe(Clone)");
    EXPECT_EQ(d1->title, "lead");
    EXPECT_EQ(d1->stage, nullptr);
    // Each copy's partner must be its own first child. If ids were resolved once for the asset,
    // both copies would point at the same object.
    EXPECT_EQ(d1->partner.Get(), &first->GetTransform().GetChild(0)->GetGameObject());
    EXPECT_EQ(d2->partner.Get(), &second->GetTransform().GetChild(0)->GetGameObject());
    EXPECT_EQ(d1->tally.live.at(2), "two");
}

// The text is a std::string and not a literal pointer because one row builds its text at run time.
struct BadTemplate {
    const char* name;
    std::string text;
    const char* message; // part of the FormatException's text
};

// Wraps a leaf in the given number of objects, so the chain has depth + 1 levels: Nested(0) is the
// leaf alone as root, and Nested(1) is one object with the leaf as its child. The second loop
// closes one child list and one object per level, and the return closes the outer list and
// document.
std::string Nested(int depth) {
    std::string text = R"({"objects": [)";
    for (int i = 0; i < depth; ++i) {
        text += R"({"name": "n", "children": [)";
    }
    text += R"({"name": "leaf"})";
    for (int i = 0; i < depth; ++i) {
        text += "]}";
    }
    return text + "]}";
}

class SerialBadTemplate : public testing::TestWithParam<BadTemplate> {};

// The error has to come from FromText, before any instantiation. FAIL is reached only if nothing
// was thrown, and an exception of another type is not caught here and fails the test too.
TEST_P(SerialBadTemplate, IsRefusedWithAClearError) {
    Player player;
    const std::size_t before = player.ActiveScene().RootCount();
    try {
        Prefab::FromText("Bad", GetParam().text);
        FAIL() << "accepted";
    } catch (const FormatException& e) {
        EXPECT_NE(std::string(e.what()).find(GetParam().message), std::string::npos) << e.what();
    }
    EXPECT_EQ(player.ActiveScene().RootCount(), before);
}

// The messages pin down where the fault lies as well as what it is, such as the component's index
// within a named object. The repeated id sits on a parent and its child, so ids must be unique
// over the whole tree and not just among siblings; layer 32 is the first value above the range.
INSTANTIATE_TEST_SUITE_P(
    Cases, SerialBadTemplate,
    testing::Values(
        BadTemplate{"NotJson", R"({"objects": [)", "Invalid JSON"},
        BadTemplate{"NoObjects", R"({"root": {}})", "no \"objects\" list"},
        BadTemplate{"TwoRoots", R"({"objects": [{"name": "a"}, {"name": "b"}]})",
                    "exactly one root"},
        BadTemplate{"NoName", R"({"objects": [{"children": []}]})",
                    "objects[0]: the object has no"},
        BadTemplate{"NoType", R"({"objects": [{"name": "a", "components": [{"fields": {}}]}]})",
                    "objects[0] ('a').components[0]: the component has no \"type\""},
        BadTemplate{
            "RepeatedId",
            R"({"objects": [{"name": "a", "id": 1, "children": [{"name": "b", "id": 1}]}]})",
            "the local id 1 is used twice"},
        BadTemplate{"LayerOutOfRange", R"({"objects": [{"name": "a", "layer": 32}]})",
                    "from 0 to 31"},
        BadTemplate{"NewerVersion", R"({"version": 2, "objects": [{"name": "a"}]})",
                    "unsupported format version 2"},
        BadTemplate{"TooDeep", Nested(ObjectTree::kMaxDepth + 1), "nested deeper"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SerialTemplate, AFailureHalfwayLeavesNothingBehind) {
    Player player;
    // The text is well formed and passes FromText, so the failure belongs to Instantiate. The
    // throwing component sits on the child, below a root that already has a dancer, so there is
    // something to undo.
    ObjectPtr<Prefab> prefab = Prefab::FromText("Half", R"({"objects": [{"name": "Root",
        "components": [{"type": "Tests.Dancer"}],
        "children": [{"name": "Child", "components": [{"type": "Tests.Exploding"}]}]}]})");
    const std::size_t before = player.ActiveScene().RootCount();
    Journal().clear();
    EXPECT_THROW(Instantiate(prefab), InvalidOperationException);
    EXPECT_EQ(player.ActiveScene().RootCount(), before);
    // The equal root count could hide a swap of one object for another, so the half-built root is
    // also looked up by name.
    EXPECT_FALSE(GameObject::Find("Root"));
    // No moment ran for the dancer that was made before the failure.
    EXPECT_EQ(Journal(), Lines{});
}

} // namespace
