// The UI object utilities: pools, the three singleton bases, the sort container, the layout
// record and the small editor components.
#include "platform/engine/Player.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/render/Renderer.h"
#include "src/uianimation/utility/UILayout.h"
#include "src/uianimation/utility/UISingletons.h"
#include "src/uianimation/utility/UIUtilityComponents.h"
#include "src/uianimation/utility/detail/ObjectPool.h"
#include "tests/support/LogCapture.h"
#include "tests/support/SceneBuilding.h"

#include <cstring>
#include <gtest/gtest.h>

using namespace KelvaraUISystem;
using engine::GameObject;

namespace {

TEST(ObjectPool, ReusesReleasedObjectsAndLogsARepeatedTopRelease) {
    int got = 0;
    ObjectPool<std::string> pool([&](std::string&) { ++got; }, nullptr);
    auto a = pool.Get();
    EXPECT_EQ(pool.CountAll(), 1);
    EXPECT_EQ(pool.CountActive(), 1);
    EXPECT_EQ(pool.CountInactive(), 0);
    pool.Release(a);
    EXPECT_EQ(pool.Get(), a); // the same object, none made
    EXPECT_EQ(pool.CountAll(), 1);
    // The callback runs on each Get, for new and reused objects alike: two calls for one object.
    EXPECT_EQ(got, 2);

    // A release is compared with the most recently released object only. In "AA" the second A
    // meets itself on top and logs one error; in "ABA" the last A meets B, so nothing is logged.
    struct Row {
        const char* releases;
        int errors;
    };
    for (const Row row : {Row{"AA", 1}, Row{"ABA", 0}}) {
        ObjectPool<int> ints(nullptr, nullptr);
        auto first = ints.Get();
        auto second = ints.Get();
        // A new capture for each row keeps one row's error out of the next count.
        testsupport::LogCapture log;
        for (const char* c = row.releases; *c; ++c) {
            ints.Release(*c == 'A' ? first : second);
        }
        EXPECT_EQ(static_cast<int>(log.Texts(engine::LogType::Error).size()), row.errors)
            << row.releases;
        // A release that logs an error still adds its entry, so "AA" counts 2 and "ABA" counts 3.
        EXPECT_EQ(ints.CountInactive(), static_cast<int>(std::strlen(row.releases)));
    }

    // This pool is reached through static functions, with no pool object to create. The released
    // list comes back as the same object but without its three elements.
    auto list = UIListPool<int>::Get();
    list->assign({1, 2, 3});
    UIListPool<int>::Release(list);
    auto again = UIListPool<int>::Get();
    EXPECT_EQ(again, list);
    EXPECT_TRUE(again->empty());
}

// These types pass themselves to their base, so its static functions can return the derived type
// and the instance is kept per type.
class Hud : public UISingleton<Hud> {};
class Keeper : public UIPermanentSingleton<Keeper> {
public:
    // Tells the kept instance from a newly made one, which would start at 0.
    int state = 0;
};
class Popup : public UISceneSingleton<Popup> {
public:
    // The counters are static and never reset, so the exact values expected below rely on a single
    // test using Popup in a run.
    static inline int instantiated = 0;
    static inline int destroyed = 0;
    void OnInstantiated() override { ++instantiated; }
    void OnDestroyed() override { ++destroyed; }
};

TEST(UISingletons, FindCreateAndForget) {
    engine::Player player;
    auto hud = GameObject::Create("HudObject")->AddComponent<Hud>();
    // A Hud already exists in the scene, but Instance stays null until CreateInstance has found
    // it.
    EXPECT_EQ(Hud::Instance(), nullptr); // never searches by itself
    EXPECT_EQ(Hud::CreateInstance(), hud.Get());
    EXPECT_EQ(Hud::Instance(), hud.Get());
    engine::Object::DestroyImmediate(&hud->GetGameObject());
    EXPECT_EQ(Hud::Instance(), nullptr);

    // HasInstance only asks, whereas Instance creates the object when there is none; the order of
    // these two checks matters.
    EXPECT_FALSE(Keeper::HasInstance());
    Keeper* keeper = Keeper::Instance();
    ASSERT_NE(keeper, nullptr);
    EXPECT_EQ(keeper->GetGameObject().GetName(), "Keeper");
    EXPECT_EQ(Keeper::Instance(), keeper);
    keeper->state = 7;
    // A placed duplicate destroyed with its object leaves the kept instance and its state.
    auto duplicate = GameObject::Create("Placed")->AddComponent<Keeper>();
    engine::Object::DestroyImmediate(&duplicate->GetGameObject());
    ASSERT_EQ(Keeper::Instance(), keeper);
    EXPECT_EQ(keeper->state, 7);
    // Kept across a scene load.
    player.LoadScene("next", [] {});
    player.Step(0.1f);
    EXPECT_EQ(Keeper::Instance(), keeper);

    // The first call creates the popup and runs OnInstantiated; the second returns the same one
    // without running it again.
    Popup* popup = Popup::Instance();
    EXPECT_EQ(Popup::Instance(), popup);
    EXPECT_EQ(Popup::instantiated, 1);
    EXPECT_EQ(popup->GetGameObject().GetName(), "Popup");
    engine::Object::DestroyImmediate(&popup->GetGameObject());
    EXPECT_EQ(Popup::destroyed, 1);
    // Called for its effect: with the old popup destroyed, this makes a new one and raises the
    // count to 2.
    Popup::Instance();
    EXPECT_EQ(Popup::instantiated, 2);
}

// Both types sit in the unnamed namespace, so the expected "Box<Item>" also shows that this prefix
// is removed, outside and inside the brackets.
struct Item {};
template <class T> class Box : public UIPermanentSingleton<Box<T>> {};

// The object is named after the type without its namespaces, template arguments included.
TEST(UISingletons, TemplateTypesAreNamedWithTheirArguments) {
    engine::Player player;
    EXPECT_EQ(Box<Item>::Instance()->GetGameObject().GetName(), "Box<Item>");
    // Qualifiers go at every bracket depth while spacing stays. An enclosing class counts as a
    // qualifier together with its arguments: in "Game::Outer<Game::A>::Inner<Game::B>" everything
    // up to Inner is dropped, A included, and then Game:: inside the last brackets, which gives
    // "Inner<B>".
    const struct {
        const char* full;
        const char* shortName;
    } names[] = {
        {"Game::UI::Hud", "Hud"},
        {"Hud", "Hud"},
        {"Game::Box<Game::Item, std::vector<int, std::allocator<int> > >",
         "Box<Item, vector<int, allocator<int> > >"},
        {"(anonymous namespace)::Box<(anonymous namespace)::Item>", "Box<Item>"},
        {"Game::Call<void (Game::Arg*)>", "Call<void (Arg*)>"},
        {"Game::Outer<int>::Inner", "Inner"},
        {"Game::Outer<Game::A>::Inner<Game::B>", "Inner<B>"},
    };
    for (const auto& n : names) {
        EXPECT_EQ(KelvaraUISystem::detail::WithoutNamespaces(n.full), n.shortName);
    }
}

// UISingleton forgets its instance when any of its type is destroyed, as the instance is only
// ever found; CreateInstance finds one again.
TEST(UISingletons, DestroyingAnyUISingletonForgetsTheStoredOne) {
    engine::Player player;
    auto stored = GameObject::Create("First")->AddComponent<Hud>();
    auto other = GameObject::Create("Second")->AddComponent<Hud>();
    ASSERT_NE(Hud::CreateInstance(), nullptr);
    Hud* found = Hud::Instance();
    // CreateInstance may find either Hud, so the one it did not find is destroyed, whichever that
    // is.
    engine::Object::DestroyImmediate(found == stored.Get() ? other : stored);
    EXPECT_EQ(Hud::Instance(), nullptr);
    EXPECT_NE(Hud::CreateInstance(), nullptr);
    // Only one Hud is left, so the search must end at the same object as before.
    EXPECT_EQ(Hud::Instance(), found);
}

TEST(UISingletons, InstancesAreMissingOnceTheirPlayerEnds) {
    {
        // The inner block ends this player before the next one starts; the instance must not carry
        // over, although the type's static state lives on.
        engine::Player player;
        Keeper::Instance();
        EXPECT_TRUE(Keeper::HasInstance());
    }
    engine::Player next;
    EXPECT_FALSE(Keeper::HasInstance());
}

TEST(UISortContainer, SortsStablyEitherWay) {
    using Axis = UISortContainer::SortAxisType;
    using Order = UISortContainer::OrderType;
    struct Row {
        Axis axis;
        Order order;
        const char* siblings; // names in sibling order after Sort
    };
    // By y, A and C tie at 10 and B has 30. Ties keep list order in both directions, so descending
    // gives BAC, not BCA, the mirror of ascending ACB. By x the values 3, 2, 1 give CBA.
    const Row rows[] = {
        {Axis::Y, Order::Descending, "BAC"},
        {Axis::Y, Order::Ascending, "ACB"},
        {Axis::X, Order::Ascending, "CBA"},
        {Axis::Z, Order::Descending, "ABC"}, // all equal: list order
    };
    for (const Row& row : rows) {
        engine::Player player;
        auto parent = GameObject::Create("Parent");
        auto container = parent->AddComponent<UISortContainer>();
        const float ys[] = {10, 30, 10};
        const float xs[] = {3, 2, 1};
        for (int i = 0; i < 3; ++i) {
            auto child =
                testsupport::Child(std::string(1, static_cast<char>('A' + i)).c_str(), parent);
            auto rect = child->AddComponent<engine::RectTransform>();
            rect->SetLocalPosition({xs[i], ys[i], 0});
            container->RectTransformList().push_back(rect);
        }
        // Put them out of order first.
        container->RectTransformList()[2]->SetAsFirstSibling();
        // The siblings now stand as C, A, B, which matches no expected result, so a Sort that did
        // nothing would fail in every row, the all-equal one included.
        container->SetSortAxis(row.axis);
        container->SetOrder(row.order);
        container->Sort();
        std::string names;
        for (int i = 0; i < 3; ++i) {
            names += parent->GetTransform().GetChild(i)->GetGameObject().GetName();
        }
        EXPECT_EQ(names, row.siblings);
        // Sort moves the siblings but leaves the list itself in the order it was filled.
        EXPECT_EQ(container->RectTransformList()[0]->GetGameObject().GetName(), "A");
    }
}

TEST(UIUtilities, LayoutAndEditorComponents) {
    // The arguments act as left, top, width and height with y pointing up: bottom is 100 - 40 = 60
    // and right is 0 + 50 = 50.
    const UILayout layout(0, 100, 50, 40);
    EXPECT_EQ(layout.Bottom(), 60);
    EXPECT_EQ(layout.Right(), 50);

    engine::Player player;
    auto go = GameObject::Create("Go");
    auto description = go->AddComponent<UIDescription>();
    // Hidden first, so that the None expected below can only come from Clear.
    description->SetHideFlags(engine::HideFlags::HideInInspector);
    auto notEditable = go->AddComponent<NotEditable>();
    // The two lists run in parallel, one flag for each component, and are filled and emptied
    // together.
    notEditable->ComponentList.push_back(description);
    notEditable->EditableFlagList.push_back(false);
    notEditable->Clear();
    EXPECT_EQ(description->GetHideFlags(), engine::HideFlags::None);
    EXPECT_TRUE(notEditable->ComponentList.empty());
    EXPECT_TRUE(notEditable->EditableFlagList.empty());

    auto drawn = GameObject::Create("Drawn");
    auto renderer = drawn->AddComponent<engine::MeshRenderer>();
    auto holder = GameObject::Create("Holder");
    // While the holder is inactive, adding the setter does not apply it yet, which leaves time to
    // set target and sortOrder. Activating the holder then passes 12 to the renderer of the
    // target.
    holder->SetActive(false);
    auto setter = holder->AddComponent<SortingOrderSetter>();
    setter->target = drawn;
    setter->sortOrder = 12;
    holder->SetActive(true);
    EXPECT_EQ(renderer->GetSortingOrder(), 12);

    testsupport::LogCapture log;
    // This object is active, so the setter runs as it is added, with no target assigned, and its
    // single warning names the object.
    GameObject::Create("Lonely")->AddComponent<SortingOrderSetter>();
    const auto warnings = log.Texts(engine::LogType::Warning);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("'Lonely'"), std::string::npos);
}

} // namespace
