/*
 * Turns input into the velocity moveDirection and applies it once per frame. Update sends
 * "SuperUpdate", which turns the look direction, lets the current state change the velocity or the
 * state, and then moves the transform; the controller's collision step follows. The velocity is
 * shared by all states and survives a change of state, so each state decides what part of it to
 * keep.
 */
#include "src/movement/TesselPlayerMachine.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/math/Quaternion.h"
#include "src/movement/MovementMath.h"

#include <cmath>

using engine::Quaternion;
using engine::Vector3;
using movement_math::ProjectVectorOnPlane;

// The names must stand in the order of the PlayerStates values, because the base uses the value as
// index. Walk registers no enter method: it is reached only from Idle, whose clamping and slope
// limit stay on.
TesselPlayerMachine::TesselPlayerMachine() : StateMachineBase({"Idle", "Walk", "Jump", "Fall"}) {
    RegisterMethod("Idle_EnterState", [this] { Idle_EnterState(); });
    RegisterMethod("Idle_SuperUpdate", [this] { Idle_SuperUpdate(); });
    RegisterMethod("Idle_ExitState", [this] { Idle_ExitState(); });
    RegisterMethod("Walk_SuperUpdate", [this] { Walk_SuperUpdate(); });
    RegisterMethod("Jump_EnterState", [this] { Jump_EnterState(); });
    RegisterMethod("Jump_SuperUpdate", [this] { Jump_SuperUpdate(); });
    RegisterMethod("Fall_EnterState", [this] { Fall_EnterState(); });
    RegisterMethod("Fall_SuperUpdate", [this] { Fall_SuperUpdate(); });
}

void TesselPlayerMachine::Serialize(engine::Archive& ar) {
    ar.Field("AnimatedMesh", AnimatedMesh);
    ar.Field("WalkSpeed", WalkSpeed);
    ar.Field("WalkAcceleration", WalkAcceleration);
    ar.Field("JumpAcceleration", JumpAcceleration);
    ar.Field("JumpHeight", JumpHeight);
    ar.Field("Gravity", Gravity);
    ar.Field("controller", controller);
    ar.Field("moveDirection", moveDirection);
    ar.Field("input", input);
}

void TesselPlayerMachine::Start() {
    // The components must be found before SetState below, since Idle's enter method already uses
    // the controller.
    input = GetComponent<CharacterInput>();
    controller = GetComponent<CustomController>();
    m_lookDirection = GetTransform().Forward();
    // The machine starts in no state, so this runs Idle's enter method (clamping, slope limit).
    SetState(PlayerStates::Idle);
}

void TesselPlayerMachine::Update() {
    // Recorded before the message, because LateGlobalSuperUpdate moves the transform while the
    // message is handled.
    controller->initialPosition = GetTransform().GetPosition();
    GetGameObject().SendMessage("SuperUpdate", engine::SendMessageOptions::DontRequireReceiver);
    controller->CollideWithWorld();
}

void TesselPlayerMachine::EarlyGlobalSuperUpdate() {
    // Turned before the state's update, so that LocalMovement steers by this frame's facing. The
    // mouse value is used as an angle as it is, without the frame time.
    m_lookDirection = Quaternion::AngleAxis(input->Current.mouse.x, Up()) * m_lookDirection;
}

void TesselPlayerMachine::LateGlobalSuperUpdate() {
    engine::Transform& transform = GetTransform();
    transform.SetPosition(transform.GetPosition() + moveDirection * engine::Time::DeltaTime());
    // An unset visual child is left alone: nothing else of the frame depends on it.
    if (engine::Transform* mesh = AnimatedMesh.Get()) {
        mesh->SetRotation(Quaternion::LookRotation(m_lookDirection, Up()));
    }
}

void TesselPlayerMachine::RotateGravity(const Vector3& up) {
    // Has an effect only while the transform still has its old up; once that equals `up`, the
    // rotation between them is the identity.
    m_lookDirection = Quaternion::FromToRotation(GetTransform().Up(), up) * m_lookDirection;
}

float TesselPlayerMachine::CalculateJumpSpeed(float jumpHeight, float gravity) {
    // The launch speed at which gravity uses up all upward motion at the given height: 3 units at
    // 25 give sqrt(150), about 12.25 units per second. A negative product gives NaN.
    return std::sqrt(2.0f * jumpHeight * gravity);
}

bool TesselPlayerMachine::AcquiringGround() {
    // Jump and Fall land on this check, while Idle and Walk leave the ground on the one with 0.5
    // below.
    return controller->IsGrounded(0.01f);
}

bool TesselPlayerMachine::MaintainingGround() {
    return controller->IsGrounded(0.5f);
}

Vector3 TesselPlayerMachine::LocalMovement() const {
    // With up (0, 1, 0) and look (0, 0, 1) this is (1, 0, 0).
    const Vector3 right = Vector3::Cross(Up(), m_lookDirection);
    const Vector3& move = input->Current.move;
    Vector3 local = Vector3::zero;
    if (move.x != 0.0f) {
        local += right * move.x;
    }
    if (move.z != 0.0f) {
        local += m_lookDirection * move.z;
    }
    // Only the direction of the input counts: x and z both 1 give length 1, not 1.41, and a
    // half-pressed stick asks for full speed as well.
    return local.Normalized();
}

// ---- states ----

void TesselPlayerMachine::Idle_EnterState() {
    controller->EnableSlopeLimit();
    controller->EnableClamping();
}

void TesselPlayerMachine::Idle_SuperUpdate() {
    // Tested before the ground, so a jump wins when both happen in the same frame. Each change of
    // state returns at once, leaving the velocity as the enter method set it.
    if (input->Current.jump) {
        SetState(PlayerStates::Jump);
        return;
    }
    if (!MaintainingGround()) {
        SetState(PlayerStates::Fall);
        return;
    }
    if (input->Current.move != Vector3::zero) {
        SetState(PlayerStates::Walk);
        return;
    }
    // Braking uses a fixed 10 units per second squared, so a walk at 4 units per second stops in
    // 0.4 seconds.
    moveDirection =
        Vector3::MoveTowards(moveDirection, Vector3::zero, 10.0f * engine::Time::DeltaTime());
}

void TesselPlayerMachine::Walk_SuperUpdate() {
    if (input->Current.jump) {
        SetState(PlayerStates::Jump);
        return;
    }
    if (!MaintainingGround()) {
        SetState(PlayerStates::Fall);
        return;
    }
    if (input->Current.move != Vector3::zero) {
        moveDirection = Vector3::MoveTowards(moveDirection, LocalMovement() * WalkSpeed,
                                             WalkAcceleration * engine::Time::DeltaTime());
    } else {
        // The velocity is left as it is; Idle slows it down from the next frame on.
        SetState(PlayerStates::Idle);
    }
}

void TesselPlayerMachine::Jump_EnterState() {
    // Both stay off for the whole jump and come back only through Idle's enter method.
    controller->DisableClamping();
    controller->DisableSlopeLimit();
    // Added to the velocity rather than replacing it, so a running jump keeps its ground speed.
    moveDirection += Up() * CalculateJumpSpeed(JumpHeight, Gravity);
}

void TesselPlayerMachine::Jump_SuperUpdate() {
    const Vector3 up = Up();
    Vector3 planar = ProjectVectorOnPlane(up, moveDirection);
    Vector3 vertical = moveDirection - planar;
    // An angle above 90 degrees means the vertical part points down. Without this test, ground
    // still reported just after take-off would end the jump at once.
    if (Vector3::Angle(vertical, up) > 90.0f && AcquiringGround()) {
        moveDirection = planar;
        SetState(PlayerStates::Idle);
        return;
    }
    const float dt = engine::Time::DeltaTime();
    // Steering changes only the planar part and gravity only the vertical one, so moving in the
    // air does not alter the jump's height. A jump stays in this state on its way down and never
    // passes through Fall.
    planar = Vector3::MoveTowards(planar, LocalMovement() * WalkSpeed, JumpAcceleration * dt);
    vertical -= up * Gravity * dt;
    moveDirection = planar + vertical;
}

void TesselPlayerMachine::Fall_EnterState() {
    controller->DisableClamping();
    controller->DisableSlopeLimit();
}

void TesselPlayerMachine::Fall_SuperUpdate() {
    if (AcquiringGround()) {
        // Drops the falling speed, as Idle would otherwise carry it on and only brake it
        // gradually.
        moveDirection = ProjectVectorOnPlane(Up(), moveDirection);
        SetState(PlayerStates::Idle);
        return;
    }
    // There is no steering here: the planar velocity stays what it was when the ground was lost.
    moveDirection -= Up() * Gravity * engine::Time::DeltaTime();
}
