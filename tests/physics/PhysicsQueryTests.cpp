// The physics queries against answers worked out from the geometry: each collider kind turned,
// scaled and parented; casts that start inside; touching spheres; layers and active state seen
// as soon as they change.
#include "platform/engine/GameObject.h"
#include "platform/engine/Player.h"
#include "platform/engine/assets/Mesh.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/SphereCollider.h"
#include "tests/engine/EngineTestSupport.h"
#include "tests/physics/FloorAndWallMesh.h"

#include <cmath>
#include <gtest/gtest.h>

using namespace engine;
using namespace physics;

namespace {

constexpr float kTolerance = 1e-4f;

void ExpectNear(const Vector3& actual, const Vector3& expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, kTolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, kTolerance) << what;
    EXPECT_NEAR(actual.z, expected.z, kTolerance) << what;
}

template <class C> ObjectPtr<C> Make(const char* name, const Vector3& position) {
    ObjectPtr<GameObject> go = GameObject::Create(name);
    go->GetTransform().SetPosition(position);
    return go->AddComponent<C>();
}

// A 2 x 2 quad in the y = 0 plane facing up (its corners run clockwise seen from above).
ObjectPtr<Mesh> UpFacingQuad() {
    ObjectPtr<Mesh> mesh = Object::CreateAsset<Mesh>();
    mesh->vertices = {{-1, 0, -1}, {-1, 0, 1}, {1, 0, 1}, {1, 0, -1}};
    mesh->triangles = {0, 1, 2, 0, 2, 3};
    return mesh;
}

struct PhysicsQueryTest : ::testing::Test {
    Player player;
};

// Rays straight down onto the top of each kind: the hit is where the geometry says.
TEST_F(PhysicsQueryTest, RaysMeetEachKindWhereItsGeometrySays) {
    auto box = Make<BoxCollider>("Box", Vector3(0, 0, 0));
    box->SetSize(Vector3(2, 1, 2)); // top at y = 0.5
    auto sphere = Make<SphereCollider>("Sphere", Vector3(10, 0, 0));
    sphere->GetTransform().SetLocalScale(Vector3(1, 3, 2)); // radius 0.5 * 3 = 1.5
    auto capsule = Make<CapsuleCollider>("Capsule", Vector3(20, 0, 0));
    capsule->SetDirection(0); // lying along x: its top is the radius above the axis
    capsule->SetRadius(0.25f);
    capsule->SetHeight(3.0f);
    auto mesh = Make<MeshCollider>("Mesh", Vector3(30, 1, 0));
    mesh->SetMesh(UpFacingQuad());

    struct Case {
        Vector3 origin;
        Vector3 point;
        ObjectPtr<Collider> collider;
    } cases[] = {
        {{0.3f, 5, 0.2f}, {0.3f, 0.5f, 0.2f}, box},
        {{10, 5, 0}, {10, 1.5f, 0}, sphere},
        {{21.2f, 5, 0}, {21.2f, 0.25f, 0}, capsule},
        {{30.5f, 5, 0.5f}, {30.5f, 1, 0.5f}, mesh},
    };
    for (const Case& c : cases) {
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast(c.origin, Vector3::down, hit, 100.0f));
        EXPECT_EQ(hit.collider, c.collider);
        ExpectNear(hit.point, c.point, "point");
        ExpectNear(hit.normal, Vector3::up, "normal");
        EXPECT_NEAR(hit.distance, c.origin.y - c.point.y, kTolerance);
    }
}

TEST_F(PhysicsQueryTest, TurnedScaledAndParentedBoxIsMetOnItsFace) {
    ObjectPtr<GameObject> parent = GameObject::Create("Parent");
    parent->GetTransform().SetPosition(Vector3(0, 0, 5));
    parent->GetTransform().SetLocalScale(Vector3(2, 2, 2));
    auto box = Make<BoxCollider>("Box", Vector3::zero);
    box->GetTransform().SetParent(ObjectPtr<Transform>(&parent->GetTransform()), false);
    box->GetTransform().SetLocalRotation(Quaternion::AngleAxis(45.0f, Vector3::up));
    // A unit box scaled 2: half extent 1; turned 45 degrees about up, its edge faces -z at
    // sqrt(2) from the centre.
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vector3(0, 0, 0), Vector3::forward, hit, 10.0f));
    EXPECT_NEAR(hit.distance, 5.0f - std::sqrt(2.0f), kTolerance);

    // A ray hitting a face of the turned box at an angle: the face normal comes back.
    ASSERT_TRUE(Physics::Raycast(Vector3(-3, 0, 5), Vector3(1, 0, 0.2f), hit, 10.0f));
    const Vector3 faceNormal = Quaternion::AngleAxis(45.0f, Vector3::up) * Vector3::left;
    ExpectNear(hit.normal, faceNormal, "turned face normal");
    // The point lies on that face: its distance from the centre along the normal is 1.
    EXPECT_NEAR(Vector3::Dot(hit.point - Vector3(0, 0, 5), faceNormal), 1.0f, kTolerance);
}

TEST_F(PhysicsQueryTest, SphereCastsTouchWhereTheSphereFirstMeetsTheSurface) {
    auto box = Make<BoxCollider>("Ground", Vector3(0, -0.5f, 0)); // top at y = 0
    box->SetSize(Vector3(10, 1, 10));
    RaycastHit hit;
    ASSERT_TRUE(Physics::SphereCast(Vector3(1, 3, 0), 0.5f, Vector3::down, hit, 10.0f));
    EXPECT_NEAR(hit.distance, 2.5f, kTolerance);
    ExpectNear(hit.point, Vector3(1, 0, 0), "point under the centre");
    ExpectNear(hit.normal, Vector3::up, "normal");

    // Against the edge of a box: the sphere of radius r comes to rest r from the edge line.
    auto ledge = Make<BoxCollider>("Ledge", Vector3(20, -0.5f, 0)); // top y = 0, edge at x = 20.5
    RaycastHit edgeHit;
    const float r = 0.5f, offset = 0.3f; // centre 0.3 beyond the edge
    ASSERT_TRUE(
        Physics::SphereCast(Vector3(20.5f + offset, 3, 0), r, Vector3::down, edgeHit, 10.0f));
    EXPECT_EQ(edgeHit.collider, ObjectPtr<Collider>(ledge));
    EXPECT_NEAR(edgeHit.distance, 3.0f - std::sqrt(r * r - offset * offset), kTolerance);
    ExpectNear(edgeHit.point, Vector3(20.5f, 0, 0), "edge point");

    // A sphere cast onto a capsule lying along z: centres meet at the sum of the radii.
    auto capsule = Make<CapsuleCollider>("Pipe", Vector3(40, 0, 0));
    capsule->SetDirection(2);
    ASSERT_TRUE(Physics::SphereCast(Vector3(40, 5, 0.4f), 0.25f, Vector3::down, hit, 10.0f));
    EXPECT_NEAR(hit.distance, 5.0f - 0.75f, kTolerance);

    // And onto an up-facing mesh quad.
    auto mesh = Make<MeshCollider>("Mesh", Vector3(60, 0, 0));
    mesh->SetMesh(UpFacingQuad());
    ASSERT_TRUE(Physics::SphereCast(Vector3(60.2f, 2, 0), 0.5f, Vector3::down, hit, 10.0f));
    EXPECT_NEAR(hit.distance, 1.5f, kTolerance);
    ExpectNear(hit.normal, Vector3::up, "mesh normal");
}

TEST_F(PhysicsQueryTest, TurnedCapsulesAndScaledMeshesAreMetWhereTheyAre) {
    // A capsule turned 90 degrees about z lies along x: a ray down at x = 1.2 meets its
    // cylinder one radius above the axis.
    auto capsule = Make<CapsuleCollider>("Capsule", Vector3(0, 1, 0));
    capsule->GetTransform().SetRotation(Quaternion::AngleAxis(90.0f, Vector3::forward));
    capsule->SetRadius(0.5f);
    capsule->SetHeight(4.0f);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vector3(1.2f, 5, 0), Vector3::down, hit, 10.0f));
    EXPECT_NEAR(hit.point.y, 1.5f, kTolerance);
    // Past the cap (1.5 + 0.5 from the centre along x) it meets nothing.
    EXPECT_FALSE(Physics::Raycast(Vector3(2.1f, 5, 0), Vector3::down, hit, 10.0f));

    // A quad scaled 3 along x under a parent turned 90 degrees about up: its long side now
    // runs along z.
    ObjectPtr<GameObject> parent = GameObject::Create("Parent");
    parent->GetTransform().SetPosition(Vector3(20, 0, 0));
    parent->GetTransform().SetRotation(Quaternion::AngleAxis(90.0f, Vector3::up));
    auto mesh = Make<MeshCollider>("Mesh", Vector3::zero);
    mesh->SetMesh(UpFacingQuad());
    mesh->GetTransform().SetParent(ObjectPtr<Transform>(&parent->GetTransform()), false);
    mesh->GetTransform().SetLocalScale(Vector3(3, 1, 1));
    EXPECT_TRUE(Physics::Raycast(Vector3(20, 1, 2.5f), Vector3::down, hit, 5.0f));
    EXPECT_FALSE(Physics::Raycast(Vector3(22.5f, 1, 0), Vector3::down, hit, 5.0f));
    // A sphere cast against a sphere: the centres meet at the sum of the radii.
    auto ball = Make<SphereCollider>("Ball", Vector3(40, 0, 0));
    ASSERT_TRUE(Physics::SphereCast(Vector3(40, 0, -5), 0.25f, Vector3::forward, hit, 10.0f));
    EXPECT_NEAR(hit.distance, 5.0f - 0.75f, kTolerance);
    ExpectNear(hit.point, Vector3(40, 0, -0.5f), "ball point");
    EXPECT_EQ(hit.collider, ObjectPtr<Collider>(ball));
}

TEST_F(PhysicsQueryTest, MeshSweepsBesideOrAlongATriangleMeetTheRestOfTheMesh) {
    const physicstest::FloorAndWall scene;
    const float radius = 0.475f;
    struct Case {
        const char* what;
        float gap;    // between the sphere and the wall at the start
        float height; // of the sphere's lowest point above the floor
        Vector3 direction;
    } cases[] = {
        {"close beside the wall, 2.5 above", 0.025f, 2.5f, Vector3::down},
        {"close beside the wall, 4.5 above", 0.025f, 4.5f, Vector3::down},
        {"touching the wall, sliding down it", 0.0f, 2.5f, Vector3::down},
        {"touching the wall, leaving it", 0.0f, 2.5f, (Vector3::down + scene.out).Normalized()},
    };
    for (const Case& k : cases) {
        const Vector3 origin =
            Vector3(0, 1, 0) * (k.height + radius) + scene.out * (radius + k.gap);
        RaycastHit hit;
        ASSERT_TRUE(Physics::SphereCast(origin, radius, k.direction, hit, 10.0f)) << k.what;
        EXPECT_NEAR(hit.distance, k.height / -k.direction.y, kTolerance) << k.what;
        ExpectNear(hit.normal, Vector3::up, k.what);
        ExpectNear(hit.point, origin + k.direction * hit.distance - Vector3(0, radius, 0), k.what);
    }
    // Touching the wall and moving into it: met at once, on the wall.
    RaycastHit hit;
    const Vector3 touching = Vector3(0, 3, 0) + scene.out * radius;
    ASSERT_TRUE(Physics::SphereCast(touching, radius, -scene.out, hit, 10.0f));
    EXPECT_NEAR(hit.distance, 0.0f, kTolerance);
    ExpectNear(hit.normal, scene.out, "the wall's normal");
    // Overlapping the wall at the start: the mesh is not met at all, the floor included.
    EXPECT_FALSE(
        Physics::SphereCast(touching - scene.out * 0.1f, radius, Vector3::down, hit, 10.0f));
}

TEST_F(PhysicsQueryTest, CastsNeverReportWhatTheyStartInside) {
    auto box = Make<BoxCollider>("Box", Vector3::zero);
    box->SetSize(Vector3(2, 2, 2));
    auto sphere = Make<SphereCollider>("Sphere", Vector3(0, 0, 10));
    RaycastHit hit;
    EXPECT_FALSE(Physics::Raycast(Vector3(0.2f, 0, 0), Vector3::right, hit, 5.0f));
    // Starting inside the box, the ray still finds the sphere beyond it.
    ASSERT_TRUE(Physics::Raycast(Vector3(0, 0, 0.5f), Vector3::forward, hit, 20.0f));
    EXPECT_EQ(hit.collider, ObjectPtr<Collider>(sphere));
    EXPECT_NEAR(hit.distance, 9.0f, kTolerance);
    // A sphere overlapping the box at the start passes through it.
    EXPECT_FALSE(Physics::SphereCast(Vector3(1.2f, 0, 0), 0.5f, Vector3::left, hit, 5.0f));
    // A collider's own ray from inside meets nothing either.
    EXPECT_FALSE(box->Raycast(Ray(Vector3::zero, Vector3::up), hit, 5.0f));
    EXPECT_TRUE(box->Raycast(Ray(Vector3(0, 5, 0), Vector3::down), hit, 5.0f));
    EXPECT_NEAR(hit.distance, 4.0f, kTolerance);
}

TEST_F(PhysicsQueryTest, RaysPassThroughTheBackOfMeshFaces) {
    auto mesh = Make<MeshCollider>("Mesh", Vector3::zero);
    mesh->SetMesh(UpFacingQuad());
    RaycastHit hit;
    EXPECT_TRUE(Physics::Raycast(Vector3(0, 1, 0), Vector3::down, hit, 5.0f));
    EXPECT_FALSE(Physics::Raycast(Vector3(0, -1, 0), Vector3::up, hit, 5.0f));
}

TEST_F(PhysicsQueryTest, OverlapCountsTouchingWithinTheTolerance) {
    Make<BoxCollider>("Wall", Vector3::zero); // face at x = 0.5
    auto mesh = Make<MeshCollider>("Floor", Vector3(0, -5, 0));
    mesh->SetMesh(UpFacingQuad());
    std::vector<ObjectPtr<Collider>> found;
    struct Case {
        Vector3 center;
        float radius;
        int expected;
    } cases[] = {
        {{1.0f, 0, 0}, 0.5f, 1},                                   // touching exactly
        {{1.0f + 0.5f * Physics::kTouchTolerance, 0, 0}, 0.5f, 1}, // a hair away
        {{1.0f + 2.0f * Physics::kTouchTolerance, 0, 0}, 0.5f, 0}, // clear
        {{0.9f, 0, 0}, 0.5f, 1},                                   // overlapping
        {{0, 0, 0}, 0.1f, 1},                                      // inside
        {{0.2f, -4.6f, 0.3f}, 0.5f, 1},                            // mesh within reach
        {{0.2f, -4.4f, 0.3f}, 0.5f, 0},                            // mesh out of reach
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Physics::OverlapSphere(c.center, c.radius, found), c.expected)
            << c.center.x << "," << c.center.y;
        EXPECT_EQ(static_cast<int>(found.size()), c.expected);
    }
}

TEST_F(PhysicsQueryTest, LayersMovesAndActiveStateAreSeenAtOnce) {
    auto box = Make<BoxCollider>("Box", Vector3::zero);
    RaycastHit hit;
    const Vector3 origin(0, 5, 0);
    EXPECT_TRUE(Physics::Raycast(origin, Vector3::down, hit, 10.0f, LayerMask(1u << 0)));
    box->GetGameObject().SetLayer(8);
    EXPECT_FALSE(Physics::Raycast(origin, Vector3::down, hit, 10.0f, LayerMask(1u << 0)));
    EXPECT_TRUE(Physics::Raycast(origin, Vector3::down, hit, 10.0f, LayerMask(1u << 8)));

    // Moving a parent moves the collider in the very next query.
    ObjectPtr<GameObject> parent = GameObject::Create("Parent");
    box->GetTransform().SetParent(ObjectPtr<Transform>(&parent->GetTransform()));
    parent->GetTransform().SetPosition(Vector3(0, 2, 0));
    ASSERT_TRUE(Physics::Raycast(origin, Vector3::down, hit, 10.0f));
    EXPECT_NEAR(hit.distance, 5.0f - 2.5f, kTolerance);
    parent->GetTransform().SetLocalScale(Vector3(1, 3, 1)); // top now at 2 + 1.5
    ASSERT_TRUE(Physics::Raycast(origin, Vector3::down, hit, 10.0f));
    EXPECT_NEAR(hit.distance, 5.0f - 3.5f, kTolerance);

    box->SetEnabled(false);
    EXPECT_FALSE(Physics::Raycast(origin, Vector3::down, hit, 10.0f));
    box->SetEnabled(true);
    EXPECT_TRUE(Physics::Raycast(origin, Vector3::down, hit, 10.0f));
    parent->SetActive(false);
    EXPECT_FALSE(Physics::Raycast(origin, Vector3::down, hit, 10.0f));
    // Moved while inactive: seen where it is once active again.
    parent->GetTransform().SetPosition(Vector3(0, -10, 0));
    parent->SetActive(true);
    EXPECT_FALSE(Physics::Raycast(origin, Vector3::down, hit, 10.0f));
    Object::DestroyImmediate(parent.Get());
    EXPECT_FALSE(Physics::Raycast(Vector3(0, 0, 0), Vector3::down, hit, 100.0f));
}

TEST_F(PhysicsQueryTest, ClosestSurfacePointsOutsideAndInside) {
    auto box = Make<BoxCollider>("Box", Vector3::zero);
    box->SetSize(Vector3(2, 4, 6));
    auto sphere = Make<SphereCollider>("Sphere", Vector3(10, 0, 0));
    auto capsule = Make<CapsuleCollider>("Capsule", Vector3(20, 0, 0)); // segment y -0.5..0.5
    auto mesh = Make<MeshCollider>("Mesh", Vector3(30, 0, 0));
    mesh->SetMesh(UpFacingQuad());
    struct Case {
        ObjectPtr<Collider> collider;
        Vector3 to;
        Vector3 expected;
    } cases[] = {
        {box, {3, 1, 0}, {1, 1, 0}},      // outside a face
        {box, {3, 5, 4}, {1, 2, 3}},      // outside a corner
        {box, {0.8f, 0, 0}, {1, 0, 0}},   // inside: out through the nearest face
        {box, {0, -1.9f, 1}, {0, -2, 1}}, // inside, nearest face below
        {sphere, {12, 0, 0}, {10.5f, 0, 0}},
        {sphere, {10.1f, 0, 0}, {10.5f, 0, 0}},        // inside
        {capsule, {20, 3, 0}, {20, 1, 0}},             // over the top cap
        {capsule, {20.2f, 0.1f, 0}, {20.5f, 0.1f, 0}}, // inside the cylinder part
        {mesh, {30.5f, 0.3f, 0.2f}, {30.5f, 0, 0.2f}},
    };
    for (const Case& c : cases) {
        Vector3 closest;
        EXPECT_TRUE(Physics::ClosestPointOnSurface(*c.collider, c.to, 0.5f, closest));
        ExpectNear(closest, c.expected, c.collider->GetGameObject().GetName().c_str());
    }
    // A mesh point beyond the radius has no triangle near: nothing measured.
    Vector3 closest(1, 1, 1);
    EXPECT_FALSE(Physics::ClosestPointOnSurface(*mesh, Vector3(30, 3, 0), 0.5f, closest));
    EXPECT_EQ(closest, Vector3::zero);
}

TEST_F(PhysicsQueryTest, AMeshColliderWithoutMeshMeetsNothingAndIsReportedOnce) {
    enginetest::LogCapture errors({LogType::Error});
    auto empty = Make<MeshCollider>("Empty", Vector3::zero);
    RaycastHit hit;
    EXPECT_FALSE(Physics::Raycast(Vector3(0, 1, 0), Vector3::down, hit, 5.0f));
    std::vector<ObjectPtr<Collider>> found;
    EXPECT_EQ(Physics::OverlapSphere(Vector3::zero, 1.0f, found), 0);
    Vector3 closest;
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(Physics::ClosestPointOnSurface(*empty, Vector3(0, 1, 0), 1.0f, closest));
    }
    EXPECT_EQ(closest, Vector3::zero);
    EXPECT_EQ(errors.lines.size(), 1u);
    EXPECT_TRUE(errors.Contains("\"Empty\""));
    // Given a mesh later, it is measured.
    empty->SetMesh(UpFacingQuad());
    EXPECT_TRUE(Physics::Raycast(Vector3(0, 1, 0), Vector3::down, hit, 5.0f));
}

} // namespace
