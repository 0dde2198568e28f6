// Adding a copy of a template as a child: the copy's name, parent, layer and pose, what its
// components see when they wake, and the errors.
#include "platform/base/Errors.h"
#include "platform/engine/Player.h"
#include "platform/engine/serial/TypeRegistry.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UITools.h"
#include "platform/ui/UITypes.h"

#include <gtest/gtest.h>
#include <string>

using namespace engine;
using namespace ui;

namespace {

// Records the name and layer of its object when it wakes.
class WakeProbe : public Behaviour {
public:
    // Static because the probe is created and woken inside AddChild, before the test has any
    // handle to it.
    static inline std::string seenName;
    // -1 is used by neither the template nor a parent here, so it shows that no probe has woken.
    static inline int seenLayer = -1;

protected:
    // Stores what holds at the moment of waking; a name or layer set on the copy afterwards would
    // not show up here.
    void Awake() override {
        seenName = GetGameObject().GetName();
        seenLayer = GetGameObject().GetLayer();
    }
};

// Layers 2 and 3 differ from those the tests give to parents, so each expected layer tells where
// it came from.
const char* const kWindow = R"({
  "objects": [{
    "name": "UI_SystemMessageBox", "layer": 2,
    "transform": {"localPosition": {"x": 10, "y": 20, "z": 0}},
    "components": [{"type": "WakeProbe"}],
    "children": [{
      "name": "Panel", "layer": 3,
      "components": [{"type": "UILabel", "fields": {"text": "Hint"}}]
    }]
  }]
})";

// The player is a member, so it is running before SetUp and ends after TearDown. The probe type is
// registered for each test and removed again, which keeps it out of the registry for other tests.
class AddChildTest : public testing::Test {
protected:
    void SetUp() override {
        RegisterTypes();
        TypeRegistry::RegisterComponent<WakeProbe>("WakeProbe");
        // Statics outlive a test, so an earlier probe's values would otherwise pass for this
        // one's.
        WakeProbe::seenName.clear();
        WakeProbe::seenLayer = -1;
    }
    void TearDown() override { TypeRegistry::Unregister("WakeProbe"); }

    Player player;
};

TEST_F(AddChildTest, TemplateAssetUnderAParent) {
    auto camera = GameObject::Create("Camera");
    camera->SetLayer(5);
    // With the parent away from the origin, a copy that kept its world pose would show a local x
    // of -90 and not 10.
    camera->GetTransform().SetLocalPosition(Vector3(100.0f, 0.0f, 0.0f));
    auto prefab = Prefab::FromText("UI_SystemMessageBox", kWindow);

    auto box = UITools::AddChild(camera, prefab);
    ASSERT_TRUE(box);
    EXPECT_EQ(box->GetName(), "UI_SystemMessageBox");
    EXPECT_EQ(box->GetTransform().GetParent(), ObjectPtr<Transform>(&camera->GetTransform()));
    // The copy's root takes the camera's layer in place of the template's 2.
    EXPECT_EQ(box->GetLayer(), 5);
    EXPECT_EQ(box->GetTransform().GetLocalPosition(), Vector3(10.0f, 20.0f, 0.0f))
        << "the template's local pose";
    auto panel = box->GetTransform().Find("Panel");
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->GetGameObject().GetLayer(), 3) << "children keep their layers";
    EXPECT_EQ(box->GetComponentInChildren<UILabel>()->GetText(), "Hint");
    EXPECT_EQ(WakeProbe::seenName, "UI_SystemMessageBox") << "woken after the renaming";
    EXPECT_EQ(WakeProbe::seenLayer, 5);

    // The template can be used again: each call makes a separate copy under the same parent.
    auto second = UITools::AddChild(camera, prefab);
    EXPECT_NE(second, box);
    EXPECT_EQ(camera->GetTransform().ChildCount(), 2);
}

// The same call with a scene object as template: the copy takes the parent's layer, has components
// of its own and carries over their values.
TEST_F(AddChildTest, LiveObjectAsTemplate) {
    auto parent = GameObject::Create("Grid");
    parent->SetLayer(7);
    auto item = GameObject::Create("Item");
    item->AddComponent<UILabel>()->SetText("first");

    auto copy = UITools::AddChild(parent, item);
    EXPECT_EQ(copy->GetName(), "Item");
    EXPECT_EQ(copy->GetLayer(), 7);
    EXPECT_EQ(copy->GetComponent<UILabel>()->GetText(), "first");
    // Equal handles would mean that copy and original share one label.
    EXPECT_NE(copy->GetComponent<UILabel>(), item->GetComponent<UILabel>());
    EXPECT_EQ(item->GetLayer(), 0) << "the original is left alone";
}

TEST_F(AddChildTest, WithoutParentAtTheSceneRoot) {
    // The asset is called "Box" while the object in it has another name, and the copy is named
    // after the object.
    auto box = UITools::AddChild(nullptr, Prefab::FromText("Box", kWindow));
    EXPECT_FALSE(box->GetTransform().GetParent());
    // With no parent there is no layer to take over.
    EXPECT_EQ(box->GetLayer(), 2) << "the template's layer";
    EXPECT_EQ(box->GetName(), "UI_SystemMessageBox");
}

TEST_F(AddChildTest, MissingTemplateIsAnError) {
    auto parent = GameObject::Create("Camera");
    // The typed empty pointers choose between the two overloads, so both the prefab and the
    // live-object form are covered.
    EXPECT_THROW(UITools::AddChild(parent, ObjectPtr<Prefab>()), ArgumentException);
    EXPECT_THROW(UITools::AddChild(parent, ObjectPtr<GameObject>()), ArgumentException);
    // The error comes before anything is attached to the parent.
    EXPECT_EQ(parent->GetTransform().ChildCount(), 0);
}

} // namespace
