// Click listeners: found or added once per object, a new callback replaces the old one, events
// reach only active objects with an enabled listener, and each kind carries its argument.
#include "platform/base/Errors.h"
#include "platform/engine/Player.h"
#include "platform/ui/UIEventListener.h"
#include "platform/ui/UIInput.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace engine;
using namespace ui;

namespace {

// Each test creates a Player before its objects, fills callbacks on the listener that
// UIEventListener::Get returns, and sends events by hand through UIInput. The bool from UIInput
// tells whether a callback took the event, so a refused event is seen without a callback having to
// record it. The callbacks capture locals of the test by reference and may run only while that
// test's body does.
TEST(EventListener, GetFindsOrAddsOne) {
    Player player;
    auto button = GameObject::Create("BtnOk");
    auto first = UIEventListener::Get(button);
    EXPECT_EQ(UIEventListener::Get(button), first);
    EXPECT_EQ(button->GetComponents<UIEventListener>().size(), 1u);
    EXPECT_THROW(UIEventListener::Get(nullptr), NullReferenceException);
}

// The two assignments go through separate Get calls, so this also relies on Get returning the same
// listener. If callbacks piled up, each click would log "a" as well as "b:BtnOk".
TEST(EventListener, AssigningReplacesTheEarlierCallback) {
    Player player;
    auto button = GameObject::Create("BtnOk");
    std::vector<std::string> calls;
    UIEventListener::Get(button)->onClick = [&](ObjectPtr<GameObject>) {
        calls.push_back("a");
    };
    UIEventListener::Get(button)->onClick = [&](ObjectPtr<GameObject> go) {
        calls.push_back("b:" + go->GetName());
    };
    EXPECT_TRUE(UIInput::Click(button));
    EXPECT_TRUE(UIInput::Click(button));
    EXPECT_EQ(calls, (std::vector<std::string>{"b:BtnOk", "b:BtnOk"}));
}

TEST(EventListener, OnlyActiveObjectsWithAnEnabledListenerTakeEvents) {
    Player player;
    auto panel = GameObject::Create("Panel");
    auto button = GameObject::Create("BtnOk");
    button->GetTransform().SetParent(ObjectPtr<Transform>(&panel->GetTransform()));
    int clicks = 0;
    auto listener = UIEventListener::Get(button);
    // The listener already exists here, but its onClick is empty: a listener without a callback
    // for the event does not count as taking it.
    EXPECT_FALSE(UIInput::Click(button)) << "no callback yet";
    listener->onClick = [&](ObjectPtr<GameObject>) {
        ++clicks;
    };

    // Only the parent is switched off; the button's own flag is untouched, so the whole chain of
    // parents decides.
    panel->SetActive(false);
    EXPECT_FALSE(UIInput::Click(button)) << "inactive parent";
    panel->SetActive(true);
    listener->SetEnabled(false);
    EXPECT_FALSE(UIInput::Click(button)) << "disabled listener";
    listener->SetEnabled(true);
    EXPECT_FALSE(UIInput::Click(GameObject::Create("Other"))) << "no listener";
    // The text form finds the object by its path from the root, and an unknown path gives false,
    // not an exception.
    EXPECT_TRUE(UIInput::Click("Panel/BtnOk"));
    EXPECT_FALSE(UIInput::Click("Panel/Missing"));
    EXPECT_EQ(clicks, 1);

    // The pointer outlives its object. Clicking through it must give false, whereas Get(nullptr)
    // throws.
    Object::DestroyImmediate(button);
    EXPECT_FALSE(UIInput::Click(button)) << "destroyed";
}

// The callback empties the very field it was called from, so the dispatch must keep the running
// callable and its captures alive until it returns.
TEST(EventListener, ACallbackMayReplaceItselfAndDestroyItsObject) {
    Player player;
    auto button = GameObject::Create("Once");
    auto listener = UIEventListener::Get(button);
    int calls = 0;
    listener->onClick = [&](ObjectPtr<GameObject> go) {
        ++calls;
        // This comes before the destruction because the listener goes away with its object.
        listener->onClick = nullptr;
        Object::DestroyImmediate(go);
    };
    EXPECT_TRUE(UIInput::Click(button));
    EXPECT_FALSE(button);
    EXPECT_EQ(calls, 1);
}

// Every callback except onClick is set. The log checks both the arguments and the order of
// delivery.
TEST(EventListener, EachKindCarriesItsArgument) {
    Player player;
    auto go = GameObject::Create("Target");
    auto dropped = GameObject::Create("Dragged");
    auto l = UIEventListener::Get(go);
    std::vector<std::string> log;
    auto name = [](ObjectPtr<GameObject> o) {
        return o->GetName();
    };
    l->onDoubleClick = [&](ObjectPtr<GameObject> o) {
        log.push_back("double " + name(o));
    };
    l->onHover = [&](ObjectPtr<GameObject>, bool b) {
        log.push_back("hover " + std::to_string(b));
    };
    l->onPress = [&](ObjectPtr<GameObject>, bool b) {
        log.push_back("press " + std::to_string(b));
    };
    l->onSelect = [&](ObjectPtr<GameObject>, bool b) {
        log.push_back("select " + std::to_string(b));
    };
    // std::to_string prints a float with six decimals, so -0.5 becomes "-0.500000".
    l->onScroll = [&](ObjectPtr<GameObject>, float d) {
        log.push_back("scroll " + std::to_string(d));
    };
    l->onDragStart = [&](ObjectPtr<GameObject>) {
        log.push_back("dragstart");
    };
    l->onDrag = [&](ObjectPtr<GameObject>, Vector2 d) {
        log.push_back("drag " + std::to_string(int(d.x)) + "," + std::to_string(int(d.y)));
    };
    l->onDragEnd = [&](ObjectPtr<GameObject>) {
        log.push_back("dragend");
    };
    l->onDrop = [&](ObjectPtr<GameObject>, ObjectPtr<GameObject> o) {
        log.push_back("drop " + name(o));
    };
    l->onKey = [&](ObjectPtr<GameObject>, KeyCode k) {
        log.push_back("key " + std::to_string(int(k)));
    };

    EXPECT_TRUE(UIInput::DoubleClick(go));
    EXPECT_TRUE(UIInput::Hover(go, true));
    // The argument false is passed on as "press 0", yet the call returns true: the result speaks
    // of delivery, not of the argument.
    EXPECT_TRUE(UIInput::Press(go, false));
    EXPECT_TRUE(UIInput::Select(go, true));
    EXPECT_TRUE(UIInput::Scroll(go, -0.5f));
    EXPECT_TRUE(UIInput::DragStart(go));
    EXPECT_TRUE(UIInput::Drag(go, Vector2(3.0f, -4.0f)));
    EXPECT_TRUE(UIInput::DragEnd(go));
    EXPECT_TRUE(UIInput::Drop(go, dropped));
    EXPECT_TRUE(UIInput::Key(go, KeyCode::Escape));
    EXPECT_FALSE(UIInput::Click(go)) << "no click callback";
    EXPECT_EQ(log, (std::vector<std::string>{"double Target", "hover 1", "press 0", "select 1",
                                             "scroll -0.500000", "dragstart", "drag 3,-4",
                                             "dragend", "drop Dragged", "key 27"}));
}

} // namespace
