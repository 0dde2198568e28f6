// The moving platform in the frame loop at a fixed step of 0.1 s: poses of each frame against
// the leg formulas, the arrival snap and the wait frames, toggles, spin, disabling and enabling,
// legs of no time, the missing target, gizmos and the editor reset; and the character riding a
// rising or sinking platform box.
#include "platform/engine/Editor.h"
#include "platform/engine/MeshFilter.h"
#include "platform/engine/Time.h"
#include "platform/engine/serial/Instantiate.h"
#include "platform/physics/Rigidbody.h"
#include "src/movement/PlatformMover.h"
#include "tests/engine/EngineTestSupport.h"
#include "tests/movement/MovementTestScene.h"

#include <cmath>

using namespace movementtest;

namespace {

constexpr float kStep = 0.1f;
constexpr float kTolerance = 1e-5f;

bool SameRotation(const Quaternion& a, const Quaternion& b) {
    return Quaternion::Angle(a, b) < 0.01f;
}

struct MoverTest : MovementTest {
    const Vector3 startPosition{1, 2, 3};
    const Vector3 targetPosition{5, 2, 3};
    const Quaternion targetRotation = Quaternion::AngleAxis(90.0f, Vector3::up);
    ObjectPtr<GameObject> target;
    ObjectPtr<GameObject> platform;
    ObjectPtr<PlatformMover> mover;

    MoverTest() {
        player.Step(kStep); // the frame time the enabling step sees
        target = GameObject::Create("Target");
        target->GetTransform().SetPosition(targetPosition);
        target->GetTransform().SetRotation(targetRotation);
        platform = GameObject::Create("Platform");
        platform->GetTransform().SetPosition(startPosition);
        platform->SetActive(false);
        mover = platform->AddComponent<PlatformMover>();
        mover->targetTransform = ObjectPtr<Transform>(&target->GetTransform());
        for (PlatformMoverLocationDetails* end : {&mover->details.start, &mover->details.target}) {
            end->timeToNextTargetTime = 1.0f;
            end->waitTime = 0.5f;
            end->easingToNextTarget = MoverDetailsEasingType::Linear;
        }
    }
    void Enable() { platform->SetActive(true); }
    void Step() { player.Step(kStep); }
    Vector3 Position() const { return platform->GetTransform().GetPosition(); }
    Quaternion Rotation() const { return platform->GetTransform().GetRotation(); }
    void ExpectPose(const Vector3& position, const Quaternion& rotation, const std::string& what) {
        ExpectNear(Position(), position, kTolerance, what);
        EXPECT_TRUE(SameRotation(Rotation(), rotation)) << what;
    }
    // The pose of a leg at progress t, with the leg's easing.
    void ExpectLeg(const Vector3& from, const Quaternion& fromRotation, const Vector3& to,
                   const Quaternion& toRotation, MoverDetailsEasingType easing, float t,
                   const std::string& what) {
        const float e = PlatformMover::GetEasingFloat(easing, t);
        ExpectPose(Vector3::Lerp(from, to, e), Quaternion::Lerp(fromRotation, toRotation, e), what);
    }
};

TEST_F(MoverTest, LegsWaitsAndTheReturnLegFrameByFrame) {
    mover->details.start.easingToNextTarget = MoverDetailsEasingType::EaseInOut;
    Enable();
    // Enabling runs the first step at once, with this frame's time.
    float t = kStep;
    ExpectLeg(startPosition, Quaternion::identity, targetPosition, targetRotation,
              MoverDetailsEasingType::EaseInOut, t, "first step");
    // t accumulates in single precision: the tenth step passes 1 (1.0000001).
    while (t < 1.0f) {
        Step();
        t += kStep;
        ExpectLeg(startPosition, Quaternion::identity, targetPosition, targetRotation,
                  MoverDetailsEasingType::EaseInOut, t, "leg at " + std::to_string(t));
    }
    // The overshooting step leaves the in-out curve just short of the end (0.9995...): the
    // next frame's arrival snaps to the exact end pose.
    EXPECT_GT((Position() - targetPosition).Magnitude(), 1e-4f);
    Step();
    ExpectPose(targetPosition, targetRotation, "arrived");
    EXPECT_EQ(mover->t, 0.0f);
    // 0.5 s of waiting: four more frames at the end, the fifth starts the return leg.
    for (int i = 0; i < 4; ++i) {
        Step();
        ExpectPose(targetPosition, targetRotation, "waiting " + std::to_string(i));
    }
    Step();
    ExpectLeg(targetPosition, targetRotation, startPosition, Quaternion::identity,
              MoverDetailsEasingType::Linear, kStep, "return leg, first step");
    EXPECT_EQ(mover->_previousDetails, &mover->details.target);
    EXPECT_EQ(mover->_nextDetails, &mover->details.start);
}

TEST_F(MoverTest, ALinearOvershootIsExactlyAtTheEnd) {
    Enable();
    for (int i = 0; i < 9; ++i) {
        Step();
    }
    EXPECT_GE(mover->t, 1.0f);
    ExpectPose(targetPosition, targetRotation, "clamped at the end");
}

TEST_F(MoverTest, ToggleOnlyEndsWaitForAToggleAndKeepAnEarlyOne) {
    mover->details.start.toggleOnly = true;
    mover->details.target.toggleOnly = true;
    Enable();
    for (int i = 0; i < 5; ++i) {
        Step();
        ExpectPose(startPosition, Quaternion::identity, "waiting at the start");
    }
    mover->Toggle();
    Step(); // consumed: the first step of the leg in the same frame
    EXPECT_FALSE(mover->_toggledThisFrame);
    ExpectLeg(startPosition, Quaternion::identity, targetPosition, targetRotation,
              MoverDetailsEasingType::Linear, kStep, "first step after the toggle");
    mover->Toggle(); // given during the leg: kept for the next end
    for (int i = 0; i < 9; ++i) {
        Step();
    }
    EXPECT_TRUE(mover->_toggledThisFrame);
    Step(); // arrives; the waiting toggle ends the wait at once
    EXPECT_FALSE(mover->_toggledThisFrame);
    ExpectLeg(targetPosition, targetRotation, startPosition, Quaternion::identity,
              MoverDetailsEasingType::Linear, kStep, "no wait at the target");
    for (int i = 0; i < 10; ++i) {
        Step();
    }
    for (int i = 0; i < 3; ++i) {
        Step();
        ExpectPose(startPosition, Quaternion::identity, "back at the start, waiting");
    }
}

TEST_F(MoverTest, WaitFirstTimeWaitsTheStartsTimeBeforeTheFirstLeg) {
    mover->details.isWaitFirstTime = true;
    Enable();
    for (int i = 0; i < 4; ++i) {
        Step();
        ExpectPose(startPosition, Quaternion::identity, "first wait");
    }
    Step();
    ExpectLeg(startPosition, Quaternion::identity, targetPosition, targetRotation,
              MoverDetailsEasingType::Linear, kStep, "first leg, first step");
}

TEST_F(MoverTest, WholeRevolutionsAreInvisibleAtTheTargetAQuarterShowsUntilTheStart) {
    mover->details.spin.isSpinToTarget = true;
    mover->details.spin.spinRevolutions = 1.0f;
    Enable();
    for (int i = 0; i < 10; ++i) {
        Step();
    }
    ExpectPose(targetPosition, targetRotation, "one whole turn");

    Object::DestroyImmediate(platform.Get());
    platform = GameObject::Create("Quarter");
    platform->GetTransform().SetPosition(startPosition);
    platform->SetActive(false);
    mover = platform->AddComponent<PlatformMover>();
    mover->targetTransform = ObjectPtr<Transform>(&target->GetTransform());
    mover->details.start.easingToNextTarget = MoverDetailsEasingType::Linear;
    mover->details.target.easingToNextTarget = MoverDetailsEasingType::Linear;
    mover->details.target.waitTime = 0.5f;
    mover->details.spin.isSpinToTarget = true;
    mover->details.spin.spinRevolutions = 0.25f;
    // Across the turn between the ends (about up), so that a spin about the platform's own axis
    // differs from one about the world's.
    const Vector3 axis = Vector3::right;
    mover->details.spin.spinAxis = axis;
    Enable();
    // Mid-leg: the interpolated rotation turned, in its own frame, by a quarter of the progress.
    for (int i = 0; i < 4; ++i) {
        Step();
    }
    const float t = mover->t;
    EXPECT_TRUE(SameRotation(Rotation(), Quaternion::Lerp(Quaternion::identity, targetRotation, t) *
                                             Quaternion::AngleAxis(90.0f * t, axis)));
    for (int i = 0; i < 6; ++i) {
        Step();
    }
    ExpectPose(targetPosition, targetRotation * Quaternion::AngleAxis(90.0f, axis),
               "a quarter turn at the arrival");
    for (int i = 0; i < 5; ++i) {
        Step();
    }
    // The return leg starts from the target's own rotation; its spin grows again from 0.
    ExpectNear(Position(), Vector3::Lerp(targetPosition, startPosition, kStep), kTolerance,
               "return leg position");
    EXPECT_TRUE(
        SameRotation(Rotation(), Quaternion::Lerp(targetRotation, Quaternion::identity, kStep) *
                                     Quaternion::AngleAxis(9.0f, axis)));
    // The leg's last step still carries the whole quarter; the arrival back at the start adds
    // no spin.
    for (int i = 0; i < 9; ++i) {
        Step();
    }
    ExpectPose(startPosition, Quaternion::AngleAxis(90.0f, axis), "the return leg's last step");
    Step();
    ExpectPose(startPosition, Quaternion::identity, "back at the start");
}

TEST_F(MoverTest, DisablingGoesBackToTheStartPositionAndEnablingResumesTheLeg) {
    Enable();
    for (int i = 0; i < 4; ++i) {
        Step();
    }
    const float t = mover->t; // 0.5
    const Quaternion turned = Rotation();
    platform->SetActive(false);
    ExpectPose(startPosition, turned, "start position, rotation kept");
    Enable();
    // The kept rotation is the new start; the leg goes on from t.
    EXPECT_TRUE(SameRotation(mover->details.start.rotation, turned));
    ExpectLeg(startPosition, turned, targetPosition, targetRotation, MoverDetailsEasingType::Linear,
              t + kStep, "resumed");
    // After an arrival the next enabling starts its leg from 0.
    for (int i = 0; i < 6; ++i) {
        Step();
    }
    EXPECT_EQ(mover->t, 0.0f);
    platform->SetActive(false);
    Enable();
    ExpectLeg(startPosition, Rotation(), targetPosition, targetRotation,
              MoverDetailsEasingType::Linear, kStep, "from the start again");
}

TEST_F(MoverTest, ALegOfNoTimeArrivesAtItsFirstStepAlsoWithTimeStopped) {
    for (float timeScale : {1.0f, 0.0f}) {
        for (float legTime : {0.0f, -1.0f}) {
            Time::SetTimeScale(timeScale);
            platform->GetTransform().SetPosition(startPosition);
            platform->GetTransform().SetRotation(Quaternion::identity);
            mover->t = 0.0f;
            mover->details.start.timeToNextTargetTime = legTime;
            Enable();
            ExpectPose(targetPosition, targetRotation, "first step at the end");
            Step();
            ExpectPose(targetPosition, targetRotation, "arrived");
            platform->SetActive(false);
        }
    }
    Time::SetTimeScale(1.0f);
}

TEST_F(MoverTest, WithoutATargetNothingMovesAndNothingIsDrawn) {
    enginetest::LogCapture errors({LogType::Error});
    mover->targetTransform = {};
    platform->GetTransform().SetPosition(Vector3(7, 8, 9));
    Enable();
    EXPECT_EQ(errors.lines, std::vector<std::string>{"No Target"});
    Step();
    Step();
    ExpectNear(Position(), Vector3(7, 8, 9), kTolerance, "unmoved");
    // Disabling leaves it there (its start was never taken).
    platform->SetActive(false);
    ExpectNear(Position(), Vector3(7, 8, 9), kTolerance, "still unmoved");
    platform->SetActive(true);
    Gizmos::Clear();
    player.DrawGizmos();
    EXPECT_TRUE(Gizmos::Recorded().empty());
}

TEST_F(MoverTest, GizmosShowTheLineAndTheMeshAtBothPoses) {
    ObjectPtr<Mesh> mesh = Object::CreateAsset<Mesh>();
    platform->AddComponent<MeshFilter>()->sharedMesh = mesh;
    platform->GetTransform().SetLocalScale(Vector3(2, 1, 3));
    Enable();
    Step();
    Step();
    for (bool playing : {true, false}) {
        for (bool selected : {true, false}) {
            Editor::SetPlaying(playing);
            Editor::SetSelectedObject(selected ? platform : ObjectPtr<GameObject>{});
            Gizmos::Clear();
            player.DrawGizmos();
            const auto& drawn = Gizmos::Recorded();
            ASSERT_EQ(drawn.size(), 3u);
            // Playing: the stored ends; in the editor: the object's and the target's poses.
            const Vector3 from = playing ? startPosition : Position();
            EXPECT_EQ(drawn[0].kind, GizmoRecord::Kind::Line);
            ExpectNear(drawn[0].from, from, kTolerance, "line start");
            ExpectNear(drawn[0].to, targetPosition, kTolerance, "line end");
            EXPECT_EQ(drawn[1].kind, GizmoRecord::Kind::WireMesh);
            ExpectNear(drawn[1].from, targetPosition, kTolerance, "mesh at the target");
            EXPECT_TRUE(SameRotation(drawn[1].rotation, targetRotation));
            ExpectNear(drawn[2].from, from, kTolerance, "mesh at the start");
            ExpectNear(drawn[2].scale, Vector3(2, 1, 3), kTolerance, "local scale");
            EXPECT_EQ(drawn[1].mesh, mesh);
            const Color colour(1.0f, 0.92156863f, 0.015686275f, selected ? 1.0f : 0.05f);
            for (const GizmoRecord& record : drawn) {
                EXPECT_EQ(record.color, colour);
            }
        }
    }
    Editor::SetPlaying(false);
    Editor::SetSelectedObject({});
}

TEST_F(MoverTest, ACopyRunsOnItsOwnSettings) {
    mover->details.start.toggleOnly = true; // both wait at the start
    Enable();
    ObjectPtr<GameObject> copy = Instantiate(platform);
    ObjectPtr<PlatformMover> copied = copy->GetComponent<PlatformMover>();
    ASSERT_TRUE(copied);
    EXPECT_EQ(copied->_previousDetails, &copied->details.start);
    EXPECT_EQ(copied->_nextDetails, &copied->details.target);
    EXPECT_EQ(mover->_previousDetails, &mover->details.start);
    copied->Toggle();
    Step();
    ExpectPose(startPosition, Quaternion::identity, "the original still waits");
    EXPECT_GT((copy->GetTransform().GetPosition() - startPosition).Magnitude(), 0.1f);
}

TEST_F(MoverTest, EditorResetMakesTheRigidBodyKinematicAndHeavy) {
    auto body = platform->AddComponent<physics::Rigidbody>();
    mover->Reset();
    EXPECT_TRUE(body->isKinematic);
    EXPECT_EQ(body->mass, 100.0f);
}

// The character standing on a platform box that rises or sinks 2 units in 1 s (a 60th of that
// each frame): it is not carried along, but the frame after each move puts it back on top,
// pushed up out of the box or snapped down onto it.
TEST_F(MovementTest, ACharacterRidesARisingAndASinkingPlatform) {
    for (float rise : {2.0f, -2.0f}) {
        ObjectPtr<GameObject> target = GameObject::Create("Target");
        target->GetTransform().SetPosition(Vector3(0, -0.5f + rise, 0));
        ObjectPtr<GameObject> box = GameObject::Create("Lift");
        box->SetLayer(kGroundLayer);
        box->GetTransform().SetPosition(Vector3(0, -0.5f, 0));
        box->AddComponent<physics::BoxCollider>()->SetSize(Vector3(4, 1, 4));
        box->SetActive(false);
        auto lift = box->AddComponent<PlatformMover>();
        lift->targetTransform = ObjectPtr<Transform>(&target->GetTransform());
        lift->details.start.easingToNextTarget = MoverDetailsEasingType::Linear;
        lift->details.start.waitTime = 0.1f; // the character settles meanwhile
        lift->details.isWaitFirstTime = true;
        box->SetActive(true);
        Character c = MakeCharacter(Vector3(0.5f, 0, 0.5f));
        for (int frame = 0; frame < 50; ++frame) {
            const float top = box->GetTransform().GetPosition().y + 0.5f;
            Frames(1);
            ASSERT_NEAR(c.Position().y, top, 1e-3f) << "rise " << rise << " frame " << frame;
            EXPECT_EQ(c.machine->currentState(), TesselPlayerMachine::PlayerStates::Idle);
        }
        Object::DestroyImmediate(c.object.Get());
        Object::DestroyImmediate(box.Get());
        Object::DestroyImmediate(target.Get());
    }
}

} // namespace
