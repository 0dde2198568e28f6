// The character's driver: a four-state machine (idle, walk, jump, fall) that turns the player's
// input into a velocity, moves the transform by it each frame and hands the frame's movement to
// the controller on the same object. Runs on the engine's callbacks; nothing calls it.
#pragma once

#include "platform/engine/ObjectPtr.h"
#include "platform/engine/Transform.h"
#include "platform/engine/math/Vector3.h"
#include "platform/engine/serial/Archive.h"
#include "src/movement/CharacterInput.h"
#include "src/movement/CustomController.h"
#include "src/movement/StateMachineBase.h"

class TesselPlayerMachine : public StateMachineBase {
public:
    enum class PlayerStates { Idle = 0, Walk = 1, Jump = 2, Fall = 3 };

    TesselPlayerMachine();

    engine::ObjectPtr<engine::Transform> AnimatedMesh; // visual child facing the look direction
    float WalkSpeed = 4.0f;                            // target ground speed, units per second
    float WalkAcceleration = 30.0f; // ground speed change, units per second squared
    float JumpAcceleration = 5.0f;  // planar speed change in the air, units per second squared
    float JumpHeight = 3.0f;        // jump apex height, units
    float Gravity = 25.0f;          // downward acceleration, units per second squared
    engine::ObjectPtr<CustomController> controller; // found at the first frame
    engine::Vector3 moveDirection;                  // current velocity, units per second
    engine::ObjectPtr<CharacterInput> input;        // found at the first frame

    void Serialize(engine::Archive& ar);

    // The facing direction (the camera follows it); the transform's forward at the first frame.
    const engine::Vector3& lookDirection() const noexcept { return m_lookDirection; }
    // The current state; none (not a PlayerStates value) before the first frame.
    PlayerStates currentState() const noexcept {
        return static_cast<PlayerStates>(GetCurrentStateValue());
    }
    bool HasState() const noexcept { return GetCurrentStateValue() != kNoState; }

    // Turns the look direction by the rotation that takes the transform's up onto `up`.
    void RotateGravity(const engine::Vector3& up);
    static float CalculateJumpSpeed(float jumpHeight, float gravity);

protected:
    void Start() override;
    void Update() override;
    void EarlyGlobalSuperUpdate() override;
    void LateGlobalSuperUpdate() override;

private:
    void SetState(PlayerStates state) { SetCurrentStateValue(static_cast<int>(state)); }
    bool AcquiringGround();
    bool MaintainingGround();
    engine::Vector3 LocalMovement() const;
    engine::Vector3 Up() const { return GetTransform().Up(); }

    void Idle_EnterState();
    void Idle_SuperUpdate();
    void Idle_ExitState() {}
    void Walk_SuperUpdate();
    void Jump_EnterState();
    void Jump_SuperUpdate();
    void Fall_EnterState();
    void Fall_SuperUpdate();

    engine::Vector3 m_lookDirection;
};
