// The character in the frame loop at 1/60 s with scripted input, over boxes, a 30 degree ramp, a
// wall and a ledge: positions against values derived from the geometry and from the driver's
// integration rules.
#include "tests/movement/MovementTestScene.h"

#include <cmath>
#include <vector>

using namespace movementtest;
using States = TesselPlayerMachine::PlayerStates;

namespace {

constexpr float kTolerance = 1e-3f;

// The ground speeds of successive walking frames from rest: MoveTowards by acceleration * dt
// up to the walk speed.
float WalkDistance(int walkFrames, float speed = 4.0f, float acceleration = 30.0f) {
    float velocity = 0.0f, travelled = 0.0f;
    for (int i = 0; i < walkFrames; ++i) {
        velocity = std::fmin(velocity + acceleration * kFrame, speed);
        travelled += velocity * kFrame;
    }
    return travelled;
}

TEST_F(MovementTest, StandingOnLevelGroundIsIdleAndGrounded) {
    MakeBox("Ground", Vector3(0, -0.5f, 0), Vector3(20, 1, 20));
    Character c = MakeCharacter(Vector3(0, 0, 0));
    Frames(3);
    EXPECT_EQ(c.machine->currentState(), States::Idle);
    ExpectNear(c.Position(), Vector3::zero, kTolerance, "rest");
    EXPECT_TRUE(c.controller->IsGrounded(0.01f));
    // The first state was entered from none: clamping and the slope limit are on.
    EXPECT_TRUE(c.controller->_isClamping);
    EXPECT_TRUE(c.controller->slopeLimiting);
}

TEST_F(MovementTest, WalkingAcceleratesToTheWalkSpeedAlongTheLookDirection) {
    MakeBox("Ground", Vector3(0, -0.5f, 0), Vector3(40, 1, 40));
    Character c = MakeCharacter(Vector3(0, 0, 0), Vector3::right);
    c.input->Current.move = Vector3(0, 0, 1);
    Frames(1); // Idle sees the input and becomes Walk; nothing moves yet
    EXPECT_EQ(c.machine->currentState(), States::Walk);
    Frames(59);
    ExpectNear(c.Position(), Vector3(WalkDistance(59), 0, 0), kTolerance, "walked");
    // Sideways input walks to the right of the look direction (Cross(up, look)).
    c.input->Current.move = Vector3(1, 0, 0);
    const Vector3 before = c.Position();
    Frames(30);
    EXPECT_LT(c.Position().z - before.z, -1.0f);
    // Letting go: Walk turns to Idle, which slows at 10 units per second squared.
    c.input->Current.move = Vector3::zero;
    Frames(1);
    EXPECT_EQ(c.machine->currentState(), States::Idle);
    const float speed = c.machine->moveDirection.Magnitude();
    Frames(1);
    EXPECT_NEAR(c.machine->moveDirection.Magnitude(), speed - 10.0f * kFrame, 1e-4f);
}

TEST_F(MovementTest, MouseTurnsTheLookDirectionAndTheVisualChild) {
    MakeBox("Ground", Vector3(0, -0.5f, 0), Vector3(20, 1, 20));
    Character c = MakeCharacter(Vector3(0, 0, 0));
    ObjectPtr<GameObject> visual = GameObject::Create("Visual");
    visual->GetTransform().SetParent(ObjectPtr<Transform>(&c.transform()), false);
    c.machine->AnimatedMesh = ObjectPtr<Transform>(&visual->GetTransform());
    c.input->Current.mouse = Vector2(3.0f, 0.0f);
    Frames(30); // 90 degrees about up: forward turns to right
    ExpectNear(c.machine->lookDirection(), Vector3::right, 1e-4f, "look");
    ExpectNear(visual->GetTransform().Forward(), Vector3::right, 1e-4f, "visual");
}

TEST_F(MovementTest, AnUnsetVisualChildDoesNotStopTheFrame) {
    MakeBox("Ground", Vector3(0, -0.5f, 0), Vector3(20, 1, 20));
    Character c = MakeCharacter(Vector3(0, 0, 0));
    c.input->Current.move = Vector3(0, 0, 1);
    Frames(10);
    EXPECT_GT(c.Position().z, 0.1f);
}

TEST_F(MovementTest, WalkingUpARampKeepsTheFeetSphereOnItsSurface) {
    // A box turned 30 degrees about z; its top face rises towards +x.
    const Quaternion tilt = RisingTowardsX(30.0f);
    const Vector3 n = tilt * Vector3::up;
    const Vector3 center(0, -0.5f, 0);
    MakeBox("Ramp", center, Vector3(40, 1, 10), tilt);
    const Vector3 top = center + n * 0.5f; // a point of the top face
    const float theta = 30.0f * Mathf::Deg2Rad;
    // The height of the transform (the feet sphere's bottom) above the ramp under it:
    // tan(theta) * dx from the face point plus r (1 / cos(theta) - 1).
    const auto restingHeight = [&](float x) {
        return top.y + std::tan(theta) * (x - top.x) + kRadius * (1.0f / std::cos(theta) - 1.0f);
    };
    Character c = MakeCharacter(Vector3(-2, restingHeight(-2), 0), Vector3::right);
    c.input->Current.move = Vector3(0, 0, 1);
    Frames(2);
    float lastX = c.Position().x;
    for (int frame = 0; frame < 90; ++frame) {
        Frames(1);
        const Vector3 p = c.Position();
        ASSERT_NEAR(p.y, restingHeight(p.x), kTolerance) << "frame " << frame;
        EXPECT_NEAR(p.z, 0.0f, kTolerance);
        EXPECT_GT(p.x, lastX);
        lastX = p.x;
        EXPECT_EQ(c.machine->currentState(), States::Walk);
    }
}

TEST_F(MovementTest, AWallStopsTheCentreOneRadiusFromItsFace) {
    MakeBox("Ground", Vector3(0, -0.5f, 0), Vector3(40, 1, 40));
    const float face = 3.0f;
    MakeBox("Wall", Vector3(face + 0.5f, 2, 0), Vector3(1, 4, 10));
    Character c = MakeCharacter(Vector3(0, 0, 0), Vector3::right);
    c.input->Current.move = Vector3(0, 0, 1);
    Frames(120);
    ExpectNear(c.Position(), Vector3(face - kRadius, 0, 0), kTolerance, "against the wall");
    EXPECT_EQ(c.machine->currentState(), States::Walk);
}

TEST_F(MovementTest, JumpRisesToTheApexOfTheDiscreteSumAndLands) {
    MakeBox("Ground", Vector3(0, -0.5f, 0), Vector3(20, 1, 20));
    // Off the origin: a closest point exactly there is never pushed out of.
    Character c = MakeCharacter(Vector3(1, 0, 2));
    Frames(2);
    c.input->Current.jump = true;
    Frames(1);
    EXPECT_EQ(c.machine->currentState(), States::Jump);
    c.input->Current.jump = false;
    EXPECT_FALSE(c.controller->_isClamping);
    EXPECT_FALSE(c.controller->slopeLimiting);

    // The jump frame moves by v0 dt; every later frame first takes g dt off the speed.
    const float v0 = std::sqrt(2.0f * 3.0f * 25.0f);
    float expectedApex = 0.0f, height = 0.0f, velocity = v0;
    for (int k = 0; velocity > 0.0f; ++k) {
        height += velocity * kFrame;
        expectedApex = std::fmax(expectedApex, height);
        velocity -= 25.0f * kFrame;
    }
    float apex = c.Position().y;
    for (int frame = 0; frame < 120 && c.machine->currentState() == States::Jump; ++frame) {
        Frames(1);
        apex = std::fmax(apex, c.Position().y);
    }
    EXPECT_NEAR(apex, expectedApex, kTolerance);
    EXPECT_EQ(c.machine->currentState(), States::Idle);
    ExpectNear(c.Position(), Vector3(1, 0, 2), kTolerance, "landed");
    EXPECT_TRUE(c.controller->_isClamping);
}

TEST_F(MovementTest, AJumpLandsOnlyWhileDescending) {
    // A ceiling 0.005 above the head holds the rising character down: each frame it is pushed
    // back to 0.005 above the floor, within the 0.01 that acquiring ground asks for. It is
    // still rising, so it keeps jumping, losing g dt of speed a frame, until it descends.
    MakeBox("Ground", Vector3(0, -0.5f, 0), Vector3(20, 1, 20));
    MakeBox("Ceiling", Vector3(0, 2.505f, 0), Vector3(20, 1, 20));
    Character c = MakeCharacter(Vector3(1, 0, 2));
    Frames(2);
    c.input->Current.jump = true;
    Frames(1);
    c.input->Current.jump = false;
    ASSERT_EQ(c.machine->currentState(), States::Jump);
    const float v0 = std::sqrt(2.0f * 3.0f * 25.0f);
    for (int frame = 1; frame <= 10; ++frame) {
        Frames(1);
        ASSERT_TRUE(c.controller->IsGrounded(0.01f)) << frame;
        EXPECT_EQ(c.machine->currentState(), States::Jump) << frame;
        EXPECT_NEAR(c.machine->moveDirection.y, v0 - 25.0f * kFrame * frame, 1e-3f) << frame;
        EXPECT_NEAR(c.Position().y, 0.005f, kTolerance) << frame;
    }
    // The speed turns downward after ceil(v0 / (g dt)) = 30 updates; it lands on the next.
    Frames(20);
    EXPECT_EQ(c.machine->currentState(), States::Jump);
    Frames(10);
    EXPECT_EQ(c.machine->currentState(), States::Idle);
    ExpectNear(c.Position(), Vector3(1, 0, 2), kTolerance, "landed");
}

TEST_F(MovementTest, AFallLandsKeepingOnlyItsSpeedAlongTheGround) {
    // Walking off a ledge 20 high at full speed: beyond the ground cast's reach nothing clamps
    // the character down, so it falls and meets the floor at speed; the landing keeps only the
    // walking speed.
    MakeBox("Floor", Vector3(0, -0.5f, 0), Vector3(20, 1, 60));
    MakeBox("Ledge", Vector3(0, 10, -5), Vector3(20, 20, 10)); // top y = 20, edge at z = 0
    Character c = MakeCharacter(Vector3(1, 20, -2));
    c.input->Current.move = Vector3(0, 0, 1);
    bool fell = false;
    for (int frame = 0; frame < 300 && c.machine->currentState() != States::Idle; ++frame) {
        Frames(1);
        fell = fell || c.machine->currentState() == States::Fall;
        c.input->Current.move = fell ? Vector3::zero : Vector3(0, 0, 1);
    }
    ASSERT_TRUE(fell);
    ASSERT_EQ(c.machine->currentState(), States::Idle);
    ExpectNear(c.machine->moveDirection, Vector3(0, 0, 4), 1e-4f, "speed on landing");
    EXPECT_NEAR(c.Position().y, 0.0f, kTolerance);
}

TEST_F(MovementTest, ADropWithinReachIsSnappedInOneFrameThenFallsAndLands) {
    MakeBox("Floor", Vector3(0, -0.5f, 0), Vector3(20, 1, 60));
    MakeBox("Ledge", Vector3(0, 1, -5), Vector3(20, 2, 10)); // top y = 2, edge at z = 0
    Character c = MakeCharacter(Vector3(1, 2, -0.3f));
    // One unit per frame from the first walking frame: the feet pass the edge in one step, to
    // z = 0.7, where the probe no longer meets the ledge and finds the floor 2 below.
    c.machine->WalkSpeed = 60.0f;
    c.machine->WalkAcceleration = 1e5f;
    c.input->Current.move = Vector3(0, 0, 1);
    Frames(1); // Idle -> Walk
    Frames(1);
    ExpectNear(c.Position(), Vector3(1, 0, 0.7f), kTolerance, "snapped down in one frame");
    EXPECT_NEAR(c.controller->_currentGround.distance, 2.0f, kTolerance);
    EXPECT_EQ(c.machine->currentState(), States::Walk);
    // The next frame sees the probe of the snapping frame (2 below): ground not maintained.
    Frames(1);
    EXPECT_EQ(c.machine->currentState(), States::Fall);
    EXPECT_NEAR(c.Position().y, 0.0f, kTolerance); // a frame of gravity, pushed back out
    Frames(1);
    EXPECT_EQ(c.machine->currentState(), States::Idle);
    EXPECT_NEAR(c.Position().y, 0.0f, kTolerance);
}

TEST_F(MovementTest, WalkingOffALedgeBeyondReachFalls) {
    MakeBox("Ledge", Vector3(0, 1, -5), Vector3(20, 2, 10));
    Character c = MakeCharacter(Vector3(0, 2, -2));
    c.input->Current.move = Vector3(0, 0, 1);
    Frames(120);
    EXPECT_EQ(c.machine->currentState(), States::Fall);
    EXPECT_LT(c.Position().y, 0.0f);
}

TEST_F(MovementTest, LetGoOnASteepSlopeItRestsOnlyWithinReachOfTheFloorBelow) {
    // Idle adds no gravity and keeps the character while ground is maintained within 0.5; on
    // ground too steep to stand on that is the floor down the face (the flush record). Let go
    // where that floor is within 0.5 it stays; higher up it falls, slides down the face and
    // lands in the corner, touching the floor and the face.
    const SlopeOnFloor slope;
    struct Case {
        float height;
        bool stays;
    } cases[] = {{0.5f, true}, {0.6f, false}, {1.5f, false}};
    for (const Case& k : cases) {
        ASSERT_EQ(slope.FlushDistance(k.height) < 0.5f, k.stays) << k.height;
        Character c = MakeCharacter(slope.Resting(k.height));
        Frames(120);
        const std::string what = "let go at " + std::to_string(k.height);
        EXPECT_EQ(c.machine->currentState(), States::Idle) << what;
        ExpectNear(c.Position(), slope.Resting(k.stays ? k.height : 0.0f), kTolerance, what);
        Object::DestroyImmediate(c.object.Get());
    }
}

TEST_F(MovementTest, StateChangesRecordThePreviousStateAndRunOnce) {
    MakeBox("Ground", Vector3(0, -0.5f, 0), Vector3(20, 1, 20));
    Character c = MakeCharacter(Vector3(0, 0, 0));
    EXPECT_FALSE(c.machine->HasState());
    Frames(1);
    EXPECT_EQ(c.machine->GetLastStateValue(), StateMachineBase::kNoState);
    c.input->Current.move = Vector3(0, 0, 1);
    Frames(1);
    EXPECT_EQ(c.machine->currentState(), States::Walk);
    EXPECT_EQ(c.machine->GetLastStateValue(), static_cast<int>(States::Idle));
    // The new state's update first runs on the next frame: no speed yet.
    EXPECT_EQ(c.machine->moveDirection, Vector3::zero);
}

TEST_F(MovementTest, RotateGravityTurnsTheLookDirection) {
    MakeBox("Ground", Vector3(0, -0.5f, 0), Vector3(20, 1, 20));
    Character c = MakeCharacter(Vector3(0, 0, 0));
    Frames(1);
    // Up onto back turns forward (the look direction) down.
    c.machine->RotateGravity(Vector3::back);
    ExpectNear(c.machine->lookDirection(), Vector3::up, 1e-4f, "turned");
    EXPECT_FLOAT_EQ(TesselPlayerMachine::CalculateJumpSpeed(3.0f, 25.0f), std::sqrt(150.0f));
}

} // namespace
