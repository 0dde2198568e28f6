// Handles, finding objects and components, hierarchy order, layers and assets.
#include "platform/engine/Behaviour.h"
#include "platform/engine/LayerMask.h"
#include "platform/engine/Player.h"
#include "tests/support/SceneBuilding.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// Shared fixture types for the lookups below. A SpecialMarker must also be found when Marker is
// asked for, while Other derives from neither, so a cast or search for it on a marker has to come
// back missing. The number in value lets a test tell several markers apart.
class Marker : public Behaviour {
public:
    int value = 0;
};
class SpecialMarker : public Marker {};
class Other : public Behaviour {};

// The text given at creation is the asset's identity in these tests. The Object name is "text" for
// each one, so it can't tell them apart.
class TextAsset : public Object {
public:
    explicit TextAsset(std::string text) : Object("text"), text(std::move(text)) {}
    std::string text;
};

using testsupport::Child;

TEST(Handles, DestroyedObjectsReadAsMissing) {
    Player player;
    auto go = GameObject::Create("A");
    ObjectPtr<Marker> marker = go->AddComponent<Marker>();
    // Three handles, one typed as the base class, now refer to one component. No handle keeps it
    // alive: when the component goes, all three must read as missing, not just the one passed to
    // Destroy.
    ObjectPtr<Component> asBase = marker;
    ObjectPtr<Marker> copy = marker;
    ASSERT_TRUE(marker);
    EXPECT_EQ(asBase, marker);

    Object::Destroy(marker);
    EXPECT_TRUE(marker) << "Destroy waits for the end of the frame";
    // The step reaches the end of the frame, where the waiting destruction is carried out.
    player.Step(0.1f);
    EXPECT_FALSE(marker);
    EXPECT_FALSE(copy);
    EXPECT_FALSE(asBase);
    EXPECT_TRUE(marker == nullptr);
    EXPECT_EQ(marker, ObjectPtr<Marker>()) << "a missing object compares equal to null";
    EXPECT_THROW(marker->value = 1, NullReferenceException);
    EXPECT_TRUE(go) << "destroying a component leaves its object";
    // The one component left is the Transform, which each object has from its creation.
    EXPECT_EQ(go->ComponentCount(), 1u);

    // Unlike Destroy, this takes effect before it returns, so the handle is checked with no step
    // in between.
    Object::DestroyImmediate(go);
    EXPECT_FALSE(go);
    // A new object reuses the slot but not the identity.
    auto next = GameObject::Create("B");
    EXPECT_FALSE(go);
    EXPECT_NE(next, go.As<GameObject>());
    EXPECT_TRUE(next);
}

TEST(Handles, TypedCastFindsTheDerivedTypeOrNothing) {
    Player player;
    auto go = GameObject::Create("A");
    // The handle's static type is only Component, so As has to decide by the object's real type:
    // SpecialMarker and its base Marker match, Other and Transform don't.
    ObjectPtr<Component> special = go->AddComponent<SpecialMarker>();
    EXPECT_TRUE(special.As<Marker>());
    EXPECT_TRUE(special.As<SpecialMarker>());
    EXPECT_FALSE(special.As<Other>());
    EXPECT_FALSE(special.As<Transform>());
    ObjectPtr<Object> transform(&go->GetTransform());
    EXPECT_TRUE(transform.As<Transform>());
}

TEST(Handles, AssetsLiveUntilDestroyedOrThePlayerEnds) {
    // Counted before the Player exists, so the equal count at the end shows that the Player's end
    // removed everything created under it, the asset in kept included.
    const std::size_t before = ObjectRegistry::LiveCount();
    // Declared outside the inner block because the handle has to outlive the Player to show that
    // its asset doesn't.
    ObjectPtr<TextAsset> kept;
    {
        Player player;
        auto gone = Object::CreateAsset<TextAsset>("a");
        kept = Object::CreateAsset<TextAsset>("b");
        player.LoadScene("Other", nullptr);
        player.Step(0.1f);
        EXPECT_EQ(kept->text, "b") << "scene loads leave assets";
        Object::DestroyImmediate(gone);
        EXPECT_FALSE(gone);
        EXPECT_TRUE(kept);
    }
    EXPECT_FALSE(kept);
    EXPECT_EQ(ObjectRegistry::LiveCount(), before);
    // Objects can be created only while a Player exists. The one above ended with its block, so
    // this throws instead of returning a missing handle.
    EXPECT_THROW(GameObject::Create("no player"), InvalidOperationException);
}

TEST(Handles, DestroyingAssetsInAnyOrderDestroysExactlyThoseNamed) {
    Player player;
    std::vector<ObjectPtr<TextAsset>> assets;
    for (int i = 0; i < 40; ++i) {
        // Each asset's text is its own index, which lets the check below notice a handle that has
        // come to refer to a neighbour.
        assets.push_back(Object::CreateAsset<TextAsset>(std::to_string(i)));
    }
    // Every third, then the odd ones, then the rest: the asset list closes its gaps on the way.
    auto destroyWhere = [&](auto pick) {
        for (int i = 0; i < 40; ++i) {
            // Later passes pick indexes that are already gone, such as 3 and 9 in the odd pass.
            // The handle is tested first, so only living assets are destroyed.
            if (pick(i) && assets[static_cast<std::size_t>(i)]) {
                Object::DestroyImmediate(assets[static_cast<std::size_t>(i)]);
            }
        }
        // Survivors are checked after each pass. The counts show that enough assets went, and the
        // texts show that they were the right ones.
        for (int i = 0; i < 40; ++i) {
            const auto& asset = assets[static_cast<std::size_t>(i)];
            if (asset) {
                EXPECT_EQ(asset->text, std::to_string(i));
            }
        }
    };
    destroyWhere([](int i) { return i % 3 == 0; });
    // The multiples of 3 from 0 to 39 are 14 numbers, and 40 - 14 = 26.
    EXPECT_EQ(std::count_if(assets.begin(), assets.end(), [](auto& a) { return bool(a); }), 26);
    destroyWhere([](int i) { return i % 2 == 1; });
    // Of the 20 odd numbers, 7 (3, 9, 15, 21, 27, 33 and 39) went in the first pass. The other 13
    // go now, and 26 - 13 = 13 even ones stay.
    EXPECT_EQ(std::count_if(assets.begin(), assets.end(), [](auto& a) { return bool(a); }), 13);
    destroyWhere([](int) { return true; });
    EXPECT_EQ(std::count_if(assets.begin(), assets.end(), [](auto& a) { return bool(a); }), 0);
}

TEST(Find, ByPathAndByName) {
    Player player;
    // The path "UI Root/Camera" exists twice: at the top of the scene and again below Other. Other
    // is created later, so its copy comes second in root order, and the expectations below depend
    // on that order.
    auto uiRoot = GameObject::Create("UI Root");
    auto camera = Child("Camera", uiRoot);
    auto panel = Child("Panel", camera);
    auto other = GameObject::Create("Other");
    auto nestedUiRoot = Child("UI Root", other);
    auto nestedCamera = Child("Camera", nestedUiRoot);

    EXPECT_EQ(GameObject::Find("UI Root/Camera"), camera);
    EXPECT_EQ(GameObject::Find("/UI Root/Camera"), camera);
    EXPECT_EQ(GameObject::Find("UI Root/Camera/Panel"), panel);
    EXPECT_EQ(GameObject::Find("Camera"), camera) << "plain name: first in root order";
    // The longer path picks out the nested copy even though the shorter "UI Root/Camera" finds the
    // first one.
    EXPECT_EQ(GameObject::Find("Other/UI Root/Camera"), nestedCamera);
    EXPECT_FALSE(GameObject::Find("Camera/UI Root"));
    EXPECT_FALSE(GameObject::Find(""));
    EXPECT_FALSE(GameObject::Find("/Camera")) << "a leading slash asks for a root";

    // Only active objects are found; the next match takes over.
    camera->SetActive(false);
    // With the first camera inactive the same path matches below Other, so a path without a
    // leading slash may start at any depth. With the slash it must start at a root, and nothing is
    // left to match.
    EXPECT_EQ(GameObject::Find("UI Root/Camera"), nestedCamera);
    EXPECT_FALSE(GameObject::Find("/UI Root/Camera"));
    // Panel was never switched off itself. It is inactive through its parent, and that is enough
    // to hide it.
    EXPECT_FALSE(GameObject::Find("Panel"));
    // The transform's own search takes inactive children too.
    EXPECT_EQ(uiRoot->GetTransform().Find("Camera/Panel"),
              ObjectPtr<Transform>(&panel->GetTransform()));
    EXPECT_FALSE(uiRoot->GetTransform().Find("Camera/Nothing"));

    // Kept objects are found as well, after the active scene.
    GameObject::KeepAcrossLoads(other);
    EXPECT_TRUE(other->IsKeptAcrossLoads());
    // Keeping an object keeps its whole subtree: only Other was named, yet the camera two levels
    // below it is kept too.
    EXPECT_TRUE(nestedCamera->IsKeptAcrossLoads());
    EXPECT_EQ(GameObject::Find("UI Root/Camera"), nestedCamera);
    camera->SetActive(true);
    // Both copies are active again. The one in the active scene wins because kept objects are
    // searched after it.
    EXPECT_EQ(GameObject::Find("UI Root/Camera"), camera);
}

TEST(Components, SearchOrderIsSelfFirstDepthFirst) {
    Player player;
    auto root = GameObject::Create("Root");
    auto a = Child("A", root);
    auto a1 = Child("A1", a);
    auto b = Child("B", root);
    // The markers are added in the order root, B, A1, A, while their values number the expected
    // tree order. A search that followed the order of creation would give 0, 3, 2, 1.
    auto rootMarker = root->AddComponent<Marker>();
    auto bMarker = b->AddComponent<Marker>();
    auto a1Marker = a1->AddComponent<SpecialMarker>();
    auto aMarker = a->AddComponent<Marker>();
    rootMarker->value = 0;
    aMarker->value = 1;
    a1Marker->value = 2;
    bMarker->value = 3;

    auto all = root->GetComponentsInChildren<Marker>();
    std::vector<int> order;
    for (auto& m : all) {
        order.push_back(m->value);
    }
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(a->GetComponentInChildren<SpecialMarker>(), a1Marker);
    EXPECT_EQ(a1->GetComponentInParent<Marker>(), a1Marker);
    // The upward search includes the starting object: A1, A and Root hold one marker each.
    EXPECT_EQ(a1->GetComponentsInParent<Marker>().size(), 3u);
    EXPECT_EQ(a1Marker->GetComponentInParent<Other>(), nullptr);

    // Switching A off makes A1 inactive as well, so only the markers on Root and B are left unless
    // inactive objects are asked for.
    a->SetActive(false);
    EXPECT_EQ(root->GetComponentsInChildren<Marker>().size(), 2u);
    EXPECT_EQ(root->GetComponentsInChildren<Marker>(true).size(), 4u);
    // The starting object gets no exception: A is inactive, so its own marker is skipped as well.
    EXPECT_FALSE(a->GetComponentInChildren<Marker>());
    EXPECT_EQ(a->GetComponentInChildren<Marker>(true), aMarker);
    EXPECT_EQ(a1->GetComponentInParent<Marker>(true), a1Marker);
    // Going up from A1, both A1 and A are passed over and the search ends at Root.
    EXPECT_EQ(a1->GetComponentInParent<Marker>(), rootMarker) << "inactive objects are skipped";

    EXPECT_EQ(&root->ComponentAt(0), &root->GetTransform()) << "the Transform comes first";
    // Every component matches the type Component, so the result is the one at index 0.
    EXPECT_EQ(root->GetComponent<Component>(), ObjectPtr<Component>(&root->GetTransform()));
}

TEST(Components, CreateWithComponentsAndSendMessage) {
    Player player;
    auto go = GameObject::Create<Marker, Other>("Both");
    // Marker, Other and the Transform that comes without being asked for.
    ASSERT_EQ(go->ComponentCount(), 3u);
    EXPECT_TRUE(go->GetComponent<Other>());
    int calls = 0;
    auto marker = go->GetComponent<Marker>();
    marker->RegisterMethod("SuperUpdate", [&] { ++calls; });
    marker->SetEnabled(false);
    go->SendMessage("SuperUpdate", SendMessageOptions::DontRequireReceiver);
    go->SendMessage("NobodyListens", SendMessageOptions::DontRequireReceiver);
    // One call also shows that the second message, which has no registered method, didn't reach
    // this one.
    EXPECT_EQ(calls, 1) << "messages reach disabled behaviours too";
}

TEST(Hierarchy, SiblingOrderAndReparenting) {
    Player player;
    auto root = GameObject::Create("Root");
    auto a = Child("A", root);
    auto b = Child("B", root);
    auto c = Child("C", root);
    // This reference and the names lambda that captures it are usable only until root is destroyed
    // near the end. After that only handles are read.
    Transform& t = root->GetTransform();
    auto names = [&] {
        std::string out;
        for (int i = 0; i < t.ChildCount(); ++i) {
            out += t.GetChild(i)->GetName();
        }
        return out;
    };
    EXPECT_EQ(names(), "ABC");
    c->GetTransform().SetSiblingIndex(0);
    EXPECT_EQ(names(), "CAB");
    c->GetTransform().SetAsLastSibling();
    EXPECT_EQ(names(), "ABC");
    // An index past the end is clamped: with three children, 99 puts A at index 2.
    a->GetTransform().SetSiblingIndex(99);
    EXPECT_EQ(names(), "BCA");
    EXPECT_EQ(a->GetTransform().GetSiblingIndex(), 2);
    // Reading a child is strict where moving one is lenient: the valid indexes are 0 to 2.
    EXPECT_THROW(t.GetChild(3), IndexOutOfRangeException);
    // B is a child of Root, so this would make Root its own descendant and close a loop in the
    // hierarchy.
    EXPECT_THROW(t.SetParent(ObjectPtr<Transform>(&b->GetTransform())), ArgumentException);

    // With no parent, B becomes a root of the active scene. It goes behind Root, hence two roots
    // and sibling index 1.
    b->GetTransform().SetParent(nullptr);
    EXPECT_EQ(names(), "CA");
    EXPECT_EQ(player.ActiveScene().RootCount(), 2u);
    EXPECT_EQ(b->GetTransform().GetSiblingIndex(), 1);
    // Destruction takes the children that Root has at this moment. B left earlier and survives as
    // the only root.
    Object::DestroyImmediate(root);
    EXPECT_FALSE(a);
    EXPECT_FALSE(c);
    EXPECT_TRUE(b);
    EXPECT_EQ(player.ActiveScene().RootCount(), 1u);
}

TEST(Layers, NamesAndMasks) {
    // Layer names are static and outlive any one test, so they are reset before the checks and
    // again after them. Otherwise "TempCast" would stay defined for later tests.
    LayerMask::ResetLayerNames();
    EXPECT_EQ(LayerMask::NameToLayer("Default"), 0);
    EXPECT_EQ(LayerMask::NameToLayer("UI"), 5);
    EXPECT_EQ(LayerMask::NameToLayer("TempCast"), -1);
    LayerMask::SetLayerName(8, "TempCast");
    EXPECT_EQ(LayerMask::NameToLayer("TempCast"), 8);
    EXPECT_EQ(LayerMask::LayerToName(8), "TempCast");
    // Asking for the name of a layer out of range gives an empty string, while setting one, as
    // with 32 below, throws.
    EXPECT_EQ(LayerMask::LayerToName(40), "");
    // Default is bit 0 and TempCast bit 8, so the mask is 1 + 256 = 0x101. The unknown name adds
    // no bit and raises no error.
    EXPECT_EQ(LayerMask::GetMask({"Default", "TempCast", "Missing"}).Value(), 0x101u);
    // 3145728 is 1048576 + 2097152, which is bit 20 plus bit 21, so layer 22 is outside the mask.
    EXPECT_TRUE(LayerMask(3145728u).Contains(20));
    EXPECT_TRUE(LayerMask(3145728u).Contains(21));
    EXPECT_FALSE(LayerMask(3145728u).Contains(22));
    EXPECT_THROW(LayerMask::SetLayerName(32, "x"), ArgumentOutOfRangeException);
    LayerMask::ResetLayerNames();

    Player player;
    auto go = GameObject::Create("A");
    go->SetLayer(21);
    EXPECT_EQ(go->GetLayer(), 21);
    EXPECT_THROW(go->SetLayer(32), ArgumentOutOfRangeException);
}

} // namespace
