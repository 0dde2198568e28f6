// Transform maths against values worked out by hand, re-parenting, Euler angles and the
// rectangle transform.
#include "platform/engine/Behaviour.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Player.h"
#include "platform/engine/RectTransform.h"

#include <gtest/gtest.h>
#include <limits>

using namespace engine;

namespace {

// Absolute tolerance per component. Sines and cosines in float leave small residues where the
// hand-worked value is exactly zero, so exact comparison would fail.
constexpr float kTolerance = 1e-4f;

void ExpectNear(const Vector3& actual, const Vector3& expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, kTolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, kTolerance) << what;
    EXPECT_NEAR(actual.z, expected.z, kTolerance) << what;
}

void ExpectNear(const Vector2& actual, const Vector2& expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, kTolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, kTolerance) << what;
}

// Members are built in declaration order: the player first, then the objects, then references to
// their transforms. The references are taken once, so a test using this fixture must not add a
// RectTransform to either object, because that replaces the transform they refer to.
struct TransformTest : ::testing::Test {
    Player player;
    ObjectPtr<GameObject> parentObject = GameObject::Create("Parent");
    ObjectPtr<GameObject> childObject = GameObject::Create("Child");
    Transform& parent = parentObject->GetTransform();
    Transform& child = childObject->GetTransform();

    TransformTest() {
        // Turning 90 degrees about up takes +x to -z (left-handed, y up).
        parent.SetLocalPosition(Vector3(1.0f, 2.0f, 3.0f));
        parent.SetLocalEulerAngles(Vector3(0.0f, 90.0f, 0.0f));
        parent.SetLocalScale(Vector3(2.0f, 2.0f, 2.0f));
        // With false the child keeps its local values and takes on the parent's pose. The default
        // would keep its world pose and recompute the local one, for example halving its local
        // scale under this parent.
        child.SetParent(ObjectPtr<Transform>(&parent), false);
    }
};

TEST_F(TransformTest, PointsDirectionsAndVectorsFromLocalToWorld) {
    child.SetLocalPosition(Vector3(1.0f, 0.0f, 0.0f));
    // Scale, then rotation, then translation: (1, 0, 0) becomes (2, 0, 0), turns to (0, 0, -2),
    // and adding (1, 2, 3) gives (1, 2, 1).
    ExpectNear(child.GetPosition(), Vector3(1.0f, 2.0f, 1.0f), "position: rotated, scaled, moved");
    ExpectNear(parent.TransformPoint(Vector3(0.0f, 1.0f, 0.0f)), Vector3(1.0f, 4.0f, 3.0f), "up");
    ExpectNear(parent.TransformDirection(Vector3::right), Vector3(0.0f, 0.0f, -1.0f),
               "directions ignore scale");
    ExpectNear(parent.TransformVector(Vector3::right), Vector3(0.0f, 0.0f, -2.0f),
               "vectors take scale");
    // The same steps undone in reverse: subtracting the position leaves (0, 0, -2), turning back
    // gives (2, 0, 0), and dividing by the scale gives (1, 0, 0).
    ExpectNear(parent.InverseTransformPoint(Vector3(1.0f, 2.0f, 1.0f)), Vector3::right,
               "inverse point");
    ExpectNear(parent.InverseTransformDirection(Vector3(0.0f, 0.0f, -1.0f)), Vector3::right,
               "inverse direction");
    ExpectNear(parent.InverseTransformVector(Vector3(0.0f, 0.0f, -2.0f)), Vector3::right,
               "inverse vector");
    ExpectNear(child.LocalToWorldMatrix().MultiplyPoint3x4(Vector3::zero), child.GetPosition(),
               "matrix agrees");
    ExpectNear(child.GetLossyScale(), Vector3(2.0f, 2.0f, 2.0f), "lossy scale");
}

// A rotation of unit length is kept bit for bit (renormalising it again drifts in float, so a
// rotation written and read back would differ); any other is normalised.
TEST_F(TransformTest, UnitRotationsAreKeptAsGivenOthersAreNormalised) {
    Transform& t = childObject->GetTransform();
    for (int degrees = 0; degrees < 360; degrees += 7) {
        const Quaternion unit =
            Quaternion::AngleAxis(static_cast<float>(degrees), Vector3(1.0f, 2.0f, 3.0f));
        t.SetLocalRotation(unit);
        const Quaternion kept = t.GetLocalRotation();
        // Compared component by component without tolerance, as even a difference in the last bit
        // must show.
        EXPECT_TRUE(kept.x == unit.x && kept.y == unit.y && kept.z == unit.z && kept.w == unit.w)
            << degrees;
    }
    // Length 2, so normalising divides by 2 and z becomes 1.
    t.SetLocalRotation(Quaternion(0.0f, 0.0f, 2.0f, 0.0f));
    EXPECT_FLOAT_EQ(t.GetLocalRotation().z, 1.0f);
    EXPECT_FLOAT_EQ(Quaternion::Dot(t.GetLocalRotation(), t.GetLocalRotation()), 1.0f);
    // Angles that are not finite (a damaged template) give no rotation, not a NaN one.
    t.SetLocalEulerAngles(Vector3(0.0f, std::numeric_limits<float>::quiet_NaN(), 0.0f));
    EXPECT_TRUE(t.GetLocalRotation() == Quaternion::identity);
}

TEST_F(TransformTest, AxesAndEulerAngles) {
    // The parent's turn of 90 degrees about up takes +z to +x, and +x to -z.
    ExpectNear(parent.Forward(), Vector3(1.0f, 0.0f, 0.0f), "forward");
    ExpectNear(parent.Right(), Vector3(0.0f, 0.0f, -1.0f), "right");
    ExpectNear(parent.Up(), Vector3::up, "up");

    child.SetLocalEulerAngles(Vector3(0.0f, 90.0f, 0.0f));
    // Both turns are about the same axis, so they add: 90 + 90.
    ExpectNear(child.GetEulerAngles(), Vector3(0.0f, 180.0f, 0.0f), "rotations compose");
    child.SetLocalEulerAngles(Vector3(-90.0f, 370.0f, 0.0f));
    // -90 + 360 = 270 and 370 - 360 = 10. At this pitch, yaw and roll turn about the same line and
    // cannot be told apart, so the expected reading puts the whole turn in yaw and leaves roll at
    // zero.
    ExpectNear(child.GetLocalEulerAngles(), Vector3(270.0f, 10.0f, 0.0f), "normalised 0..360");

    child.SetEulerAngles(Vector3(0.0f, 30.0f, 0.0f));
    // The parent's turn is taken out of the world value: 30 - 90 = -60, read back as 300.
    ExpectNear(child.GetLocalEulerAngles(), Vector3(0.0f, 300.0f, 0.0f), "world set, local read");

    // The vector has length 3; it serves as a direction only, so the axis read back has unit
    // length.
    child.SetForward(Vector3(0.0f, 0.0f, -3.0f));
    ExpectNear(child.Forward(), Vector3(0.0f, 0.0f, -1.0f), "forward set");
    child.SetUp(Vector3(1.0f, 0.0f, 0.0f));
    ExpectNear(child.Up(), Vector3(1.0f, 0.0f, 0.0f), "up set");
}

TEST_F(TransformTest, ReparentingKeepsWorldOrLocalPose) {
    child.SetLocalPosition(Vector3(1.0f, 0.0f, 0.0f));
    child.SetLocalEulerAngles(Vector3(0.0f, 45.0f, 0.0f));
    // Without the second argument the world pose is kept, so the local values take over the
    // parent's share: rotation 90 + 45 = 135 and scale 2 * 1.
    child.SetParent(nullptr);
    ExpectNear(child.GetLocalPosition(), Vector3(1.0f, 2.0f, 1.0f), "world position stays");
    ExpectNear(child.GetLocalEulerAngles(), Vector3(0.0f, 135.0f, 0.0f), "world rotation stays");
    ExpectNear(child.GetLocalScale(), Vector3(2.0f, 2.0f, 2.0f), "world scale stays");

    child.SetParent(ObjectPtr<Transform>(&parent));
    ExpectNear(child.GetLocalPosition(), Vector3(1.0f, 0.0f, 0.0f), "and back");
    ExpectNear(child.GetLocalScale(), Vector3::one, "and back");

    // Keeping the local pose moves the object in the world, here from (1, 2, 1) to its local (1,
    // 0, 0).
    child.SetParent(nullptr, false);
    ExpectNear(child.GetPosition(), Vector3(1.0f, 0.0f, 0.0f), "local pose kept");
}

TEST(RectTransform, PivotAnchorsAndSize) {
    Player player;
    auto canvas = GameObject::Create<RectTransform>("Canvas");
    auto rootRect = canvas->GetComponent<RectTransform>();
    ASSERT_TRUE(rootRect);
    // The RectTransform is the object's transform itself, not a second component beside it.
    EXPECT_EQ(ObjectPtr<Transform>(&canvas->GetTransform()), rootRect.As<Transform>());
    rootRect->SetSizeDelta(Vector2(400.0f, 300.0f));
    // With no parent rectangle to stretch over, the size delta is the whole size.
    EXPECT_FLOAT_EQ(rootRect->Width(), 400.0f);

    auto panelObject = GameObject::Create("Panel");
    // Parented before the RectTransform is added, so the replacement has to carry the parent link
    // over.
    panelObject->GetTransform().SetParent(ObjectPtr<Transform>(&canvas->GetTransform()), false);
    ObjectPtr<RectTransform> panel = panelObject->AddComponent<RectTransform>();
    EXPECT_EQ(panel->GetParent(), rootRect.As<Transform>()) << "the hierarchy is kept";

    // A point-anchored 200 x 100 rectangle: moving the pivot from the centre to the corner
    // while compensating the anchored position keeps the rectangle in place.
    panel->SetSizeDelta(Vector2(200.0f, 100.0f));
    panel->SetAnchoredPosition(Vector2(0.0f, 0.0f));
    const Vector2 oldPivot = panel->GetPivot();
    const Vector2 newPivot(0.0f, 0.0f);
    // Moving the pivot alone leaves the anchored position at zero, so the rectangle itself shifts;
    // the next assignment makes up for that.
    panel->SetPivot(newPivot);
    ExpectNear(panel->GetAnchoredPosition(), Vector2(0.0f, 0.0f), "pivot keeps anchored position");
    const Vector2 anchored = panel->GetAnchoredPosition();
    // From the centre pivot (0.5, 0.5) to (0, 0): -0.5 * 200 = -100 and -0.5 * 100 = -50.
    panel->SetAnchoredPosition(Vector2(anchored.x + (newPivot.x - oldPivot.x) * panel->Width(),
                                       anchored.y + (newPivot.y - oldPivot.y) * panel->Height()));
    ExpectNear(panel->GetAnchoredPosition(), Vector2(-100.0f, -50.0f), "compensated");
    ExpectNear(panel->GetLocalPosition(), Vector3(-100.0f, -50.0f, 0.0f), "local position");

    // Stretched over the parent with a 10-unit margin on each side.
    auto fill = GameObject::Create("Fill");
    fill->GetTransform().SetParent(ObjectPtr<Transform>(&canvas->GetTransform()), false);
    ObjectPtr<RectTransform> fillRect = fill->AddComponent<RectTransform>();
    fillRect->SetAnchorMin(Vector2(0.0f, 0.0f));
    fillRect->SetAnchorMax(Vector2(1.0f, 1.0f));
    fillRect->SetSizeDelta(Vector2(-20.0f, -20.0f));
    fillRect->SetAnchoredPosition(Vector2(0.0f, 0.0f));
    // Between stretched anchors the size delta is added to the span of the anchors: 400 - 20 = 380
    // and 300 - 20 = 280.
    EXPECT_FLOAT_EQ(fillRect->Width(), 380.0f);
    EXPECT_FLOAT_EQ(fillRect->Height(), 280.0f);
    ExpectNear(fillRect->GetLocalPosition(), Vector3::zero, "centred in the parent");
    fillRect->SetPivot(Vector2(0.0f, 0.0f));
    // The anchored position counts from the point between the anchors that the pivot picks. Pivot
    // (0, 0) picks the parent's lower corner, half of 400 x 300 away from its centre.
    ExpectNear(fillRect->GetLocalPosition(), Vector3(-200.0f, -150.0f, 0.0f),
               "pivot at the stretched anchors' corner");
    // The rectangle is given relative to the pivot, so a pivot on the left edge puts x at 0. The
    // centre pivot would give -190.
    EXPECT_FLOAT_EQ(fillRect->GetRect().x, 0.0f);
}

class Probe : public Behaviour {};

TEST(RectTransform, ReplacingTheTransformKeepsPoseAndPlace) {
    Player player;
    auto root = GameObject::Create("Root");
    auto a = GameObject::Create("A");
    auto b = GameObject::Create("B");
    auto grandChild = GameObject::Create("G");
    a->GetTransform().SetParent(ObjectPtr<Transform>(&root->GetTransform()));
    b->GetTransform().SetParent(ObjectPtr<Transform>(&root->GetTransform()));
    grandChild->GetTransform().SetParent(ObjectPtr<Transform>(&a->GetTransform()));
    a->GetTransform().SetLocalPosition(Vector3(3.0f, 4.0f, 5.0f));
    // A handle to the transform about to be replaced. It must turn false afterwards instead of
    // leading to the old object.
    ObjectPtr<Transform> oldTransform(&a->GetTransform());
    auto earlier = a->AddComponent<Probe>();

    auto rect = a->AddComponent<RectTransform>();
    EXPECT_EQ(&earlier->GetTransform(), rect.Get()) << "components added before see the new one";
    EXPECT_EQ(&rect->GetTransform(), rect.Get());
    EXPECT_FALSE(oldTransform);
    EXPECT_EQ(a->AddComponent<RectTransform>(), rect) << "only one";
    // B is the second child, so a replacement appended at the end of the list would have index 1
    // here.
    EXPECT_EQ(a->GetTransform().GetSiblingIndex(), 0);
    EXPECT_EQ(root->GetTransform().GetChild(0), rect.As<Transform>());
    EXPECT_EQ(grandChild->GetTransform().GetParent(), rect.As<Transform>());
    ExpectNear(rect->GetLocalPosition(), Vector3(3.0f, 4.0f, 5.0f), "pose kept");
    // The path lookup goes down through the replaced transform, so it fails if either the link
    // from Root or the one to G is lost.
    EXPECT_EQ(GameObject::Find("Root/A/G"), grandChild);
}

} // namespace
