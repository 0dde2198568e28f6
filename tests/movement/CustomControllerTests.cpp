// The controller's own steps driven directly (no driver): push-back out of each collider kind,
// the ground probe's records, the slope limit on a 70 degree slope, the sphere layout and the
// missing-layer and missing-capsule cases.
#include "platform/engine/assets/Mesh.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/SphereCollider.h"
#include "src/movement/LayersManager.h"
#include "src/movement/MovementMath.h"
#include "tests/engine/EngineTestSupport.h"
#include "tests/movement/MovementTestScene.h"
#include "tests/physics/FloorAndWallMesh.h"

#include <cmath>

using namespace movementtest;

namespace {

constexpr float kTolerance = 1e-3f;

// A controller alone, clamping and slope limit off unless a test turns them on.
Character Bare(const Vector3& position, int spheres = 2) {
    Character c = MakeCharacter(position, Vector3::forward, /*driver=*/false, spheres);
    c.controller->DisableClamping();
    c.controller->DisableSlopeLimit();
    return c;
}

void Collide(Character& c) {
    c.controller->initialPosition = c.Position();
    c.controller->CollideWithWorld();
}

template <class C> ObjectPtr<C> Solid(const char* name, const Vector3& position) {
    ObjectPtr<GameObject> go = GameObject::Create(name);
    go->SetLayer(kGroundLayer);
    go->GetTransform().SetPosition(position);
    return go->AddComponent<C>();
}

TEST_F(MovementTest, PushBackMovesASphereOutOfEachKind) {
    // A lone feet sphere (centre 0.5 above the transform) overlapping or inside each collider
    // ends one radius from its surface, along the way out the closest point gives.
    {
        // Outside a box face, reaching 0.2 into it: moved back by 0.2.
        MakeBox("Wall", Vector3(10.5f, 0.5f, 3), Vector3(1, 4, 4)); // face x = 10
        Character c = Bare(Vector3(9.7f, 0, 3), 1);
        Collide(c);
        ExpectNear(c.Position(), Vector3(9.5f, 0, 3), kTolerance, "outside a box");
        Object::DestroyImmediate(c.object.Get());
    }
    {
        // Centre inside a box, nearest its +x face: out through it, a radius beyond.
        MakeBox("Block", Vector3(20, 0.5f, 3), Vector3(2, 4, 4)); // faces x = 19, 21
        Character c = Bare(Vector3(20.7f, 0, 3), 1);
        Collide(c);
        ExpectNear(c.Position(), Vector3(21.5f, 0, 3), kTolerance, "inside a box");
        Object::DestroyImmediate(c.object.Get());
    }
    {
        // Centre inside a sphere of radius 1.5 at (30, 0.5, 3), 0.4 off its centre along x.
        auto sphere = Solid<physics::SphereCollider>("Ball", Vector3(30, 0.5f, 3));
        sphere->SetRadius(1.5f);
        Character c = Bare(Vector3(30.4f, 0, 3), 1);
        Collide(c);
        ExpectNear(c.Position(), Vector3(30 + 1.5f + kRadius, 0, 3), kTolerance, "inside a sphere");
        Object::DestroyImmediate(c.object.Get());
    }
    {
        // Centre inside a capsule lying along z, 0.1 above its axis.
        auto capsule = Solid<physics::CapsuleCollider>("Pipe", Vector3(40, 0.4f, 3));
        capsule->SetDirection(2);
        capsule->SetHeight(6.0f);
        Character c = Bare(Vector3(40, 0, 3), 1);
        Collide(c);
        ExpectNear(c.Position(), Vector3(40, 0.4f + 0.5f + kRadius - 0.5f, 3), kTolerance,
                   "inside a capsule");
        Object::DestroyImmediate(c.object.Get());
    }
    {
        // Centre 0.1 under an up-facing mesh floor: the ray up meets only its back, so the
        // centre counts as inside and goes up through it, a radius beyond.
        ObjectPtr<Mesh> quad = Object::CreateAsset<Mesh>();
        quad->vertices = {{-2, 0, -2}, {-2, 0, 2}, {2, 0, 2}, {2, 0, -2}};
        quad->triangles = {0, 1, 2, 0, 2, 3};
        auto mesh = Solid<physics::MeshCollider>("Floor", Vector3(50, 1, 3));
        mesh->SetMesh(quad);
        Character c = Bare(Vector3(50, 0.4f, 3), 1); // centre at y = 0.9
        Collide(c);
        ExpectNear(c.Position(), Vector3(50, 1.0f + kRadius - 0.5f, 3), kTolerance, "under a mesh");
        Object::DestroyImmediate(c.object.Get());
    }
}

TEST_F(MovementTest, AClosestPointAtTheWorldOriginIsNeverPushedOutOf) {
    MakeBox("Floor", Vector3(0, -0.5f, 0), Vector3(2, 1, 2)); // top face through the origin
    Character atOrigin = Bare(Vector3(0, -0.2f, 0));          // closest point: the origin
    Collide(atOrigin);
    ExpectNear(atOrigin.Position(), Vector3(0, -0.2f, 0), 1e-6f, "not pushed");
    Object::DestroyImmediate(atOrigin.object.Get());
    Character beside = Bare(Vector3(0.5f, -0.2f, 0));
    Collide(beside);
    ExpectNear(beside.Position(), Vector3(0.5f, 0, 0), kTolerance, "pushed up");
}

TEST_F(MovementTest, EveryPassThatMeetsAColliderIsFollowedByAnother) {
    // A lone feet sphere reaching 0.3 into the floor, under a wall whose face (x = 5.45) ends
    // 0.45 above the floor: at the start the sphere misses the wall's lower edge (0.515 from
    // its centre). The first pass lifts it out of the floor, into reach of the face; only a
    // second pass moves it out of the wall, 0.05 back. From then on it rests against both, which
    // every further pass meets without moving it.
    MakeBox("Floor", Vector3(5, -0.5f, 5), Vector3(20, 1, 20));
    MakeBox("Wall", Vector3(5.95f, 2.45f, 5), Vector3(1, 4, 10));
    struct Case {
        int passes;
        Vector3 end;
    } cases[] = {{1, {5, 0, 5}}, {2, {4.95f, 0, 5}}, {5, {4.95f, 0, 5}}};
    for (const Case& k : cases) {
        Character c = Bare(Vector3(5, -0.3f, 5), 1);
        c.controller->recursivePushBack = k.passes;
        Collide(c);
        ExpectNear(c.Position(), k.end, 1e-4f, std::to_string(k.passes) + " passes");
        if (k.passes > 1) {
            EXPECT_EQ(c.controller->overlappingColliders.size(), 2u); // resting on both
        }
        Object::DestroyImmediate(c.object.Get());
    }
}

TEST_F(MovementTest, OnePassMovesOutOfEveryOverlappedColliderInTurn) {
    // Two walls meeting at a right angle along the vertical line x = 0, z = 0 (faces x = 0 and
    // z = 0, the corner's inside towards +x +z). A sphere reaching into both is pushed out of
    // each in turn within one pass (the overlap list is not queried again after a push), ending
    // one radius from each face; further passes keep it there.
    MakeBox("WallX", Vector3(-0.5f, 1, 2), Vector3(1, 4, 6));
    MakeBox("WallZ", Vector3(2, 1, -0.5f), Vector3(6, 4, 1));
    for (int passes : {1, 3}) {
        Character c = Bare(Vector3(0.3f, 0, 0.2f), 1);
        c.controller->recursivePushBack = passes;
        Collide(c);
        ExpectNear(c.Position(), Vector3(kRadius, 0, kRadius), kTolerance, "settled");
        Object::DestroyImmediate(c.object.Get());
    }
}

TEST_F(MovementTest, SphereLayoutFollowsTheCapsuleAndTheCount) {
    struct Case {
        int spheres;
        std::vector<float> offsets;
    } cases[] = {
        {1, {0.5f}}, {2, {0.5f, 1.5f}}, {3, {0.5f, 0.5f, 1.5f}}, {4, {0.5f, 0.5f, 0.5f, 1.5f}}};
    for (const Case& k : cases) {
        Character c = Bare(Vector3(0, 5, 0), k.spheres);
        const auto& spheres = c.controller->collisionSpheres;
        ASSERT_EQ(spheres.size(), k.offsets.size());
        for (std::size_t i = 0; i < spheres.size(); ++i) {
            EXPECT_FLOAT_EQ(spheres[i].offset, k.offsets[i]) << k.spheres << " sphere " << i;
            EXPECT_EQ(spheres[i].isFeet, i == 0);
            EXPECT_EQ(spheres[i].isHead, i + 1 == spheres.size() && i != 0);
        }
        EXPECT_TRUE(c.controller->feet.isFeet);
        EXPECT_FLOAT_EQ(c.controller->radius, kRadius);
        Object::DestroyImmediate(c.object.Get());
    }
}

TEST_F(MovementTest, LevelGroundStraightBelowKeepsOnlyTheCurrentGround) {
    MakeBox("Floor", Vector3(0, -0.5f, 0), Vector3(20, 1, 20));
    Character c = Bare(Vector3(1, 0.3f, 1));
    const auto& controller = *c.controller;
    ASSERT_TRUE(controller._currentGround.isValid); // probed at creation
    EXPECT_NEAR(controller._currentGround.distance, 0.3f, kTolerance);
    ExpectNear(controller._currentGround.point, Vector3(1, 0, 1), kTolerance, "point below");
    EXPECT_FALSE(controller._nearGround.isValid);
    EXPECT_FALSE(controller._farGround.isValid);
    EXPECT_FALSE(controller._flushGround.isValid);
    // Grounded exactly when that distance is within the asked one.
    EXPECT_TRUE(c.controller->IsGrounded(0.31f));
    EXPECT_FALSE(c.controller->IsGrounded(0.29f));
    // With clamping on, the frame snaps it down by that distance.
    c.controller->EnableClamping();
    Collide(c);
    ExpectNear(c.Position(), Vector3(1, 0, 1), kTolerance, "clamped");
}

TEST_F(MovementTest, AMissedNearRayIsValidGroundWithAZeroNormal) {
    // The feet sphere rests on a box edge with its centre 0.3 beyond it: the cast meets the
    // edge, the near ray (0.08 towards the centre) passes beyond the edge and meets nothing.
    MakeBox("Block", Vector3(0.5f, -0.5f, 5), Vector3(1, 1, 4)); // top y = 0, edge x = 1
    const float beyond = 0.3f;
    const float centerHeight = std::sqrt(kRadius * kRadius - beyond * beyond);
    Character c = Bare(Vector3(1 + beyond, centerHeight - kRadius, 5));
    const auto& controller = *c.controller;
    ASSERT_TRUE(controller._currentGround.isValid);
    EXPECT_NEAR(controller._currentGround.distance, 0.0f, kTolerance);
    ASSERT_TRUE(controller._nearGround.isValid);
    EXPECT_EQ(controller._nearGround.normal, Vector3::zero);
    EXPECT_EQ(controller._nearGround.distance, 0.0f);
    EXPECT_TRUE(controller._farGround.isValid);
    EXPECT_FALSE(controller._flushGround.isValid); // the edge is walkable
    // Not steady ground (0.3 off centre is beyond half a radius), but the missed near ray
    // (distance 0) passes the near-ground test.
    EXPECT_TRUE(c.controller->IsGrounded(0.01f));
}

TEST_F(MovementTest, OnAnEdgeTheGroundIsSteadyWithinAShareOfTheRadiusThatGrowsWithItsSlope) {
    // The feet sphere rests on the upper edge (x = 10, y = 0) of a mesh sheet rising towards it
    // at `slope` degrees, its centre `beyond` past the edge over a floor 1 below. The far ray
    // comes down on the sheet, so its slope sets how far off centre the ground point may be:
    // (0.5 + 0.45 * clamp(slope / 60, 0, 1)) radii. The near ray falls past the edge to the
    // floor, too far to ground the character within 0.5: only steady ground does.
    MakeBox("Floor", Vector3(10, -1.5f, 5), Vector3(20, 1, 20));
    struct Case {
        float slope, beyond, slopeLimit;
        bool steady;
    } cases[] = {
        {0, 0.22f, 60, true},   {0, 0.26f, 60, false}, {30, 0.33f, 60, true},
        {30, 0.36f, 60, false}, {70, 0.43f, 80, true}, {70, 0.46f, 80, false},
    };
    for (const Case& k : cases) {
        const float rise = std::tan(k.slope * Mathf::Deg2Rad);
        const auto sheetHeight = [&](float x) {
            return (x - 10) * rise;
        };
        ObjectPtr<Mesh> quad = Object::CreateAsset<Mesh>();
        quad->vertices = {{6, sheetHeight(6), 3}, {6, sheetHeight(6), 7}, {10, 0, 7}, {10, 0, 3}};
        quad->triangles = {0, 1, 2, 0, 2, 3};
        auto sheet = Solid<physics::MeshCollider>("Sheet", Vector3::zero);
        sheet->SetMesh(quad);
        const float centerHeight = std::sqrt(kRadius * kRadius - k.beyond * k.beyond);
        const Vector3 position(10 + k.beyond, centerHeight - kRadius, 5);
        Character c = Bare(position);
        // Probed again under the case's limit; not pushed: touching a sheet from behind (the
        // steepest case) counts as being inside it.
        c.controller->slopeLimit = k.slopeLimit;
        c.controller->recursivePushBack = 0;
        Collide(c);
        const auto& r = *c.controller;
        const std::string what =
            std::to_string(k.slope) + " degrees, " + std::to_string(k.beyond) + " beyond the edge";
        ASSERT_TRUE(r._currentGround.isValid) << what;
        ASSERT_LE(r._currentGround.distance, 0.5f) << what;

        // The rays by the probe's rule, from the recorded ground point p: the near ray from
        // eight hundredths towards the centre (and 0.01 up), the far one from eight times the
        // step away from it turned 80 degrees up.
        const Vector3 p = r._currentGround.point;
        const Vector3 toCenter =
            movement_math::ProjectVectorOnPlane(Vector3::up, (position - p).Normalized() * 0.01f);
        const Vector3 away =
            Quaternion::AngleAxis(-80.0f, Vector3::Cross(toCenter, Vector3::up)) * -toCenter;
        const Vector3 nearFrom = p + toCenter * 8.0f + Vector3::up * 0.01f;
        const Vector3 farFrom = p + away * 8.0f;
        ASSERT_GT(nearFrom.x, 10.0f) << what; // past the edge
        ExpectNear(r._nearGround.point, Vector3(nearFrom.x, -1, nearFrom.z), kTolerance, what);
        EXPECT_NEAR(r._nearGround.distance, nearFrom.y + 1, kTolerance) << what;
        ASSERT_LT(farFrom.x, 10.0f) << what; // over the sheet
        ExpectNear(r._farGround.point, Vector3(farFrom.x, sheetHeight(farFrom.x), farFrom.z),
                   kTolerance, what);
        EXPECT_NEAR(r._farGround.distance, farFrom.y - sheetHeight(farFrom.x), kTolerance) << what;
        EXPECT_NEAR(Vector3::Angle(r._farGround.normal, Vector3::up), k.slope, 0.01f) << what;

        const float off = Vector3::Distance(Vector3(p.x, position.y, p.z), position);
        const float limit = (0.5f + 0.45f * std::fmin(k.slope / 60.0f, 1.0f)) * kRadius;
        ASSERT_EQ(off <= limit, k.steady) << what << ": " << off << " against " << limit;
        EXPECT_GT(std::fabs(off - limit), 0.005f) << what; // clear of the limit either way
        EXPECT_EQ(c.controller->IsGrounded(0.5f), k.steady) << what;
        Object::DestroyImmediate(c.object.Get());
        Object::DestroyImmediate(&sheet->GetGameObject());
    }
}

TEST_F(MovementTest, AGrazedEdgeDoesNotClampTheCharacterDown) {
    // Resting on an edge with the centre 0.45 beyond it: the smaller cast sphere meets the
    // edge almost side-on and the full-size sphere rebuilt from it sits above the start.
    MakeBox("Block", Vector3(0.5f, -0.5f, 5), Vector3(1, 1, 4)); // edge x = 1
    const float beyond = 0.45f;
    const float centerHeight = std::sqrt(kRadius * kRadius - beyond * beyond);
    const Vector3 start(1 + beyond, centerHeight - kRadius, 5);
    Character c = Bare(start);
    ASSERT_TRUE(c.controller->_currentGround.isValid);
    EXPECT_EQ(c.controller->_currentGround.distance, 0.0f);
    c.controller->EnableClamping();
    Collide(c);
    ExpectNear(c.Position(), start, kTolerance, "left on the edge");
}

struct SteepSlope {
    Vector3 n, up = Vector3::up, across, downhill;
    Vector3 surfacePoint;
};

// A plane turned 70 degrees from level, rising towards +x, and a floor at y = -5 under it.
SteepSlope MakeSteepSlope() {
    const Quaternion tilt = RisingTowardsX(70.0f);
    SteepSlope s;
    s.n = tilt * Vector3::up;
    const Vector3 center(0, -0.5f, 0);
    MakeBox("Slope", center, Vector3(60, 1, 60), tilt);
    MakeBox("Floor", Vector3(0, -5.5f, 0), Vector3(100, 1, 100));
    s.surfacePoint = center + s.n * 0.5f;
    s.across = Vector3::Cross(s.up, s.n).Normalized();
    s.downhill = Vector3::Cross(Vector3::Cross(s.up, s.n), s.n).Normalized();
    return s;
}

TEST_F(MovementTest, NoClimbingUpASteepSlopeButAcrossAndDownAreKept) {
    const SteepSlope slope = MakeSteepSlope();
    // The feet sphere touching the slope: centre one radius out along its normal.
    const Vector3 rest = slope.surfacePoint + slope.n * kRadius - Vector3::up * kRadius;
    const Vector3 uphill = -slope.downhill;
    // Climbing keeps only the move's share along the level line across the slope, measured
    // along Cross(up, n), whose length is the sine of the slope angle: that share comes back
    // scaled by the sine squared.
    const float sine = std::sin(70.0f * Mathf::Deg2Rad);
    struct Case {
        const char* what;
        Vector3 move;
        Vector3 kept;
    } cases[] = {
        {"up the slope", uphill * 0.1f, Vector3::zero},
        {"horizontally into the slope", Vector3(0.1f, 0, 0), Vector3::zero},
        {"up and across", (uphill + slope.across) * 0.1f, slope.across * (0.1f * sine * sine)},
        {"down the slope", slope.downhill * 0.1f, slope.downhill * 0.1f},
        {"across and a little down", (slope.across + slope.downhill * 0.2f) * 0.1f,
         (slope.across + slope.downhill * 0.2f) * 0.1f},
    };
    for (const Case& k : cases) {
        Character c = Bare(rest);
        c.controller->EnableSlopeLimit();
        c.controller->EnableClamping();
        ASSERT_NEAR(Vector3::Angle(c.controller->_currentGround.normal, Vector3::up), 70.0f, 0.01f);
        // The flush ray runs down the slope to the floor: steep ground starts it.
        EXPECT_TRUE(c.controller->_flushGround.isValid);
        c.controller->initialPosition = rest;
        c.transform().SetPosition(rest + k.move);
        c.controller->CollideWithWorld();
        // Whatever happens, the sphere stays on the slope's surface.
        EXPECT_NEAR(
            Vector3::Dot(c.Position() + Vector3::up * kRadius - slope.surfacePoint, slope.n),
            kRadius, kTolerance)
            << k.what;
        ExpectNear(c.Position() - rest, k.kept, kTolerance, k.what);
        Object::DestroyImmediate(c.object.Get());
    }
}

TEST_F(MovementTest, SteepGroundIsGroundedOnlyByWalkableGroundDownItWithinReach) {
    // The feet sphere touching a 70 degree face at three heights: the current ground is the
    // face (distance 0, too steep), the far ray meets the face again, so only the flush record
    // (the floor where the face ends) can ground the character, and only within the distance
    // asked. Near the foot the full-size sphere on the floor sits above the flush ray's origin;
    // the record still keeps the distance to it.
    const SlopeOnFloor slope;
    for (float h : {0.1f, 0.5f, 1.5f}) {
        Character c = Bare(slope.Resting(h));
        const auto& k = *c.controller;
        const std::string at = "at height " + std::to_string(h);
        ASSERT_TRUE(k._currentGround.isValid) << at;
        EXPECT_NEAR(k._currentGround.distance, 0.0f, kTolerance) << at;
        EXPECT_NEAR(Vector3::Angle(k._currentGround.normal, Vector3::up), SlopeOnFloor::kAngle,
                    0.01f)
            << at;
        ASSERT_TRUE(k._farGround.isValid) << at;
        EXPECT_NEAR(Vector3::Angle(k._farGround.normal, Vector3::up), SlopeOnFloor::kAngle, 0.01f)
            << at;
        ASSERT_TRUE(k._flushGround.isValid) << at;
        ExpectNear(k._flushGround.normal, Vector3::up, 1e-5f, at);
        const float flush = slope.FlushDistance(h);
        EXPECT_NEAR(k._flushGround.distance, flush, kTolerance) << at;
        for (float d : {0.01f, 0.3f, 0.5f}) {
            EXPECT_EQ(c.controller->IsGrounded(d), flush < d) << at << ", within " << d;
        }
        Object::DestroyImmediate(c.object.Get());
    }
}

TEST_F(MovementTest, AgainstAMeshWallTheProbeFindsTheFloorOfTheSameMesh) {
    // The feet sphere touching a wall of the mesh that also holds the floor: the probe sphere
    // (0.475) runs down 0.025 beside the wall and meets the floor straight below.
    const physicstest::FloorAndWall scene(kGroundLayer);
    for (float height : {3.0f, 5.0f}) {
        const Vector3 start = Vector3(0, height, 0) + scene.out * kRadius;
        Character c = Bare(start);
        const auto& ground = c.controller->_currentGround;
        ASSERT_TRUE(ground.isValid) << height;
        EXPECT_NEAR(ground.distance, height, kTolerance);
        ExpectNear(ground.point, Vector3(start.x, 0, start.z), kTolerance, "floor below");
        ExpectNear(ground.normal, Vector3::up, 1e-5f, "floor normal");
        EXPECT_FALSE(c.controller->_farGround.isValid);
        Object::DestroyImmediate(c.object.Get());
    }
}

TEST_F(MovementTest, LevelGroundNeverStartsTheFlushRay) {
    MakeBox("Floor", Vector3(0, -0.5f, 0), Vector3(20, 1, 20));
    MakeBox("Step", Vector3(0.5f, 0.5f, 5), Vector3(1, 1, 4)); // a ledge to hang over
    Character c = Bare(Vector3(1.3f, 1 + std::sqrt(0.16f) - 0.5f, 5));
    EXPECT_TRUE(c.controller->_farGround.isValid);
    EXPECT_FALSE(c.controller->_flushGround.isValid);
}

TEST_F(MovementTest, WithoutTheTemporaryLayerPushBackStillWorks) {
    LayerMask::SetLayerName(kTempLayer, "");
    enginetest::LogCapture errors({LogType::Error});
    MakeBox("Wall", Vector3(10.5f, 0.5f, 3), Vector3(1, 4, 4)); // face x = 10
    Character c = Bare(Vector3(9.7f, 0, 3));
    EXPECT_EQ(c.controller->_temporaryLayerIndex, -1);
    ASSERT_EQ(errors.lines.size(), 1u);
    EXPECT_TRUE(errors.Contains("TempCast"));
    Collide(c);
    Collide(c);
    ExpectNear(c.Position(), Vector3(9.5f, 0, 3), kTolerance, "pushed by the wall alone");
    EXPECT_EQ(errors.lines.size(), 1u);
}

TEST_F(MovementTest, WithoutACapsuleTheControllerWarnsAndMeasuresNothing) {
    enginetest::LogCapture warnings;
    ObjectPtr<GameObject> go = GameObject::Create("NoCapsule");
    ObjectPtr<CustomController> controller = go->AddComponent<CustomController>();
    EXPECT_TRUE(warnings.Contains("Please attach a capsule collider to character"));
    EXPECT_TRUE(controller->collisionSpheres.empty());
    EXPECT_EQ(controller->radius, 0.0f);
    controller->CollideWithWorld();
}

TEST_F(MovementTest, TheSharedMasksAreThoseOfTheLastCreated) {
    LayersManager::colLayers = LayerMask(1u);
    MakeBox("Floor", Vector3(0, -0.5f, 0), Vector3(20, 1, 20));
    Character first = Bare(Vector3(1, 0, 1));
    EXPECT_EQ(LayersManager::colLayers.Value(), CustomController::kDefaultLayers);
    EXPECT_EQ(LayersManager::walk.Value(), CustomController::kDefaultLayers);
    ObjectPtr<GameObject> settings = GameObject::Create("Layers");
    settings->SetActive(false);
    ObjectPtr<LayersManager> layers = settings->AddComponent<LayersManager>();
    layers->collisionLayers = LayerMask(1u << 9);
    layers->walkable = LayerMask(1u << 10);
    settings->SetActive(true);
    EXPECT_EQ(LayersManager::colLayers.Value(), 1u << 9);
    EXPECT_EQ(LayersManager::walk.Value(), 1u << 10);
    // Ground on layer 20 is no longer walkable: the probe finds nothing.
    Collide(first);
    EXPECT_FALSE(first.controller->_currentGround.isValid);
    // A character made later sets both masks back to layers 20 and 21.
    Bare(Vector3(3, 0, 1));
    EXPECT_EQ(LayersManager::colLayers.Value(), CustomController::kDefaultLayers);
    EXPECT_EQ(LayersManager::walk.Value(), CustomController::kDefaultLayers);
}

TEST_F(MovementTest, GizmosDrawEachSphereInBlue) {
    Character c = Bare(Vector3(0, 2, 0));
    Gizmos::Clear();
    player.Step(kFrame);
    player.DrawGizmos();
    const auto& records = Gizmos::Recorded();
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].kind, GizmoRecord::Kind::WireSphere);
    EXPECT_EQ(records[0].color, Color(0, 0, 1, 1));
    ExpectNear(records[1].from, Vector3(0, 3.5f, 0), 1e-5f, "head sphere");
    EXPECT_FLOAT_EQ(records[1].radius, kRadius);
    Gizmos::Clear();
    c.controller->debugSpheres = false;
    player.DrawGizmos();
    EXPECT_TRUE(Gizmos::Recorded().empty());
}

} // namespace
