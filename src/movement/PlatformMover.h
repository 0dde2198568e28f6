// A moving platform: moves its own object back and forth forever between the pose it has when
// enabled (the start) and the pose of a target transform taken at the same moment, waiting at
// each end a set time or until Toggle is called, each leg eased and optionally spinning. Runs
// as a frame-stepped task of its own; Toggle is for the game logic and editor-bound events.
#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/ObjectPtr.h"
#include "platform/engine/Task.h"
#include "platform/engine/Transform.h"
#include "platform/engine/serial/Archive.h"
#include "src/movement/MoverDetails.h"

class PlatformMover : public engine::Behaviour {
public:
    engine::ObjectPtr<engine::Transform> targetTransform; // the far end
    MoverDetails details;                                 // the settings
    bool isFirstRun = false;                              // set when enabled; read by nothing
    // The ends of the current leg: the `details.start` or `details.target` record itself. Set
    // when enabled (so a copy of the platform points into its own settings, never the original's).
    PlatformMoverLocationDetails* _previousDetails = nullptr;
    PlatformMoverLocationDetails* _nextDetails = nullptr;
    bool _toggledThisFrame = false; // a toggle waiting to be consumed by a toggle wait
    float t = 0.0f;                 // progress of the current leg, 0 to 1
    float r = 0.0f;                 // spin angle applied in the last step, degrees
    float wT = 0.0f;                // kept with the others; nothing reads it

    void Serialize(engine::Archive& ar);

    void Toggle() { _toggledThisFrame = true; }
    static float GetEasingFloat(MoverDetailsEasingType type, float t);

    // Editor reset: a rigid body on the object becomes kinematic with a mass of 100.
    void Reset() override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDrawGizmos() override;

private:
    // Clears a waiting toggle; the toggle waits consume it this way.
    void ResetToggle() { _toggledThisFrame = false; }
    void LockTransformAtDetails(const PlatformMoverLocationDetails& detail, bool setSpin);
    void Arrived(const PlatformMoverLocationDetails& detail, bool setSpin);
    engine::Task MoveRoutine();

    // Whether the routine was started by the last enabling (it is not without a target).
    bool m_routineStarted = false;
};
