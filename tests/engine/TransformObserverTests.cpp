// Transform change notices: an observer hears of every change of its transform's world pose,
// its own or an ancestor's, and nothing after it is removed.
#include "platform/engine/GameObject.h"
#include "platform/engine/Player.h"
#include "platform/engine/TransformObserver.h"

#include <functional>
#include <gtest/gtest.h>

using namespace engine;

namespace {

// Counts notices without looking at the transform. AddObserver takes it by reference, so it must
// be removed before it goes out of scope.
struct Counter final : TransformObserver {
    int heard = 0;
    void OnTransformChanged(Transform&) noexcept override { ++heard; }
};

TEST(TransformObserver, HearsOwnAndAncestorChangesUntilRemoved) {
    Player player;
    ObjectPtr<GameObject> parent = GameObject::Create("Parent");
    ObjectPtr<GameObject> child = GameObject::Create("Child");
    ObjectPtr<GameObject> other = GameObject::Create("Other");
    Counter counter;
    Transform& watched = child->GetTransform();
    watched.AddObserver(counter);

    // The cases run in order on the same objects: "parent moves" reaches the child only because
    // "new parent" ran before it.
    const struct {
        const char* what;
        std::function<void()> change;
        // The exact number of notices expected, or a negative value for "at least one", used where
        // re-parenting may give several.
        int heard;
    } cases[] = {
        {"local position", [&] { watched.SetLocalPosition(Vector3(1, 0, 0)); }, 1},
        {"world rotation", [&] { watched.SetRotation(Quaternion::Euler(0, 30, 0)); }, 1},
        {"local scale", [&] { watched.SetLocalScale(Vector3(2, 2, 2)); }, 1},
        {"rotate", [&] { watched.Rotate(Vector3::up, 10.0f); }, 1},
        {"new parent", [&] { watched.SetParent(ObjectPtr<Transform>(&parent->GetTransform())); },
         -1},
        {"parent moves", [&] { parent->GetTransform().SetPosition(Vector3(0, 3, 0)); }, 1},
        {"unrelated object moves", [&] { other->GetTransform().SetPosition(Vector3(5, 0, 0)); }, 0},
    };
    for (const auto& c : cases) {
        // The counter is not reset between cases, so each one is judged by its difference.
        const int before = counter.heard;
        c.change();
        if (c.heard < 0) {
            EXPECT_GE(counter.heard - before, 1) << c.what;
        } else {
            EXPECT_EQ(counter.heard - before, c.heard) << c.what;
        }
    }
    watched.RemoveObserver(counter);
    const int before = counter.heard;
    // The child still hangs under this parent, so both an ancestor's change and its own are tried
    // after the removal, and neither may be heard.
    parent->GetTransform().SetPosition(Vector3(0, 4, 0));
    watched.SetLocalPosition(Vector3::zero);
    EXPECT_EQ(counter.heard, before);
}

} // namespace
