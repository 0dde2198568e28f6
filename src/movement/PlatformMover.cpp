/*
 * Carries a platform back and forth between the pose it has when enabled and the pose of its
 * target. OnEnable records both ends and starts MoveRoutine, which runs as a task until OnDisable
 * stops it. Each step advances t, eases it and writes the whole pose anew from the recorded ends;
 * Arrived then sets the exact end pose and clears t for the next leg. _previousDetails supplies a
 * leg's duration and easing, _nextDetails the wait after it, and the two swap once that wait is
 * over.
 */
#include "src/movement/PlatformMover.h"

#include "platform/engine/Editor.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Gizmos.h"
#include "platform/engine/Log.h"
#include "platform/engine/MeshFilter.h"
#include "platform/engine/Time.h"
#include "platform/engine/math/Mathf.h"
#include "platform/physics/Rigidbody.h"
#include "src/movement/Easing.h"

using engine::Quaternion;
using engine::Vector3;

void PlatformMover::Serialize(engine::Archive& ar) {
    ar.Field("targetTransform", targetTransform);
    ar.Field("details", details);
    ar.Field("isFirstRun", isFirstRun);
    ar.Field("_toggledThisFrame", _toggledThisFrame);
    ar.Field("t", t);
    ar.Field("r", r);
    ar.Field("wT", wT);
}

// The exponential curves miss their ends slightly: the in-out form gives about 0.0005 at 0 and
// 0.9995 at 1. Arrived closes the gap that is left.
float PlatformMover::GetEasingFloat(MoverDetailsEasingType type, float progress) {
    switch (type) {
    case MoverDetailsEasingType::EaseIn:
        return Easing::Exponential::easeIn(progress);
    case MoverDetailsEasingType::EaseOut:
    case MoverDetailsEasingType::EaseInOut:
        return Easing::Exponential::easeInOut(progress);
    case MoverDetailsEasingType::Linear:
    default:
        return progress;
    }
}

// The mover writes the transform itself, so the body is made kinematic to keep forces and gravity
// from moving it too.
void PlatformMover::Reset() {
    if (auto body = GetComponent<physics::Rigidbody>()) {
        body->isKinematic = true;
        body->mass = 100.0f;
    }
}

void PlatformMover::OnEnable() {
    m_routineStarted = false;
    engine::Transform* target = targetTransform.Get();
    if (target == nullptr) {
        engine::Log::Error("No Target");
        return;
    }
    const engine::Transform& own = GetTransform();
    // Both poses are copied once, so the ends stay fixed in the world even if the target object
    // moves later.
    details.start.positon = own.GetPosition();
    details.start.rotation = own.GetRotation();
    details.target.positon = target->GetPosition();
    details.target.rotation = target->GetRotation();
    _previousDetails = &details.start;
    _nextDetails = &details.target;
    isFirstRun = true;
    m_routineStarted = true;
    // Started last, because the routine reads the two detail pointers in its first statements.
    StartTask(MoveRoutine());
}

void PlatformMover::OnDisable() {
    // A platform that never started (no target) has no start pose to go back to.
    if (m_routineStarted) {
        // The next OnEnable takes the current position as the start, so without this a platform
        // disabled on its way would begin from wherever it stopped.
        GetTransform().SetPosition(details.start.positon);
        m_routineStarted = false;
    }
    // Ends the waiting routine, so that enabling again does not leave two of them moving the same
    // platform.
    StopAllTasks();
}

// The rotation is set outright before the spin is added, so the spin counts from the recorded
// pose. With 1.5 revolutions it turns by 540 degrees, which leaves the platform half a turn from
// that pose.
void PlatformMover::LockTransformAtDetails(const PlatformMoverLocationDetails& detail,
                                           bool setSpin) {
    engine::Transform& transform = GetTransform();
    transform.SetPosition(detail.positon);
    transform.SetRotation(detail.rotation);
    if (setSpin && details.spin.isSpinToTarget) {
        transform.Rotate(details.spin.spinAxis, details.spin.spinRevolutions * 360.0f,
                         engine::Space::Self);
    }
}

void PlatformMover::Arrived(const PlatformMoverLocationDetails& detail, bool setSpin) {
    // MoveRoutine moves only while t is below 1, so without this reset the next leg would be
    // skipped.
    t = 0.0f;
    LockTransformAtDetails(detail, setSpin);
}

engine::Task PlatformMover::MoveRoutine() {
    bool isMovingTo = true;
    // A toggle wait tests the flag before waiting: a toggle given earlier (while travelling or
    // waiting a time) ends it at once, in the frame it begins. Written out in place (not as a
    // task of its own) so that a wait makes no task frame.
    if (_previousDetails->toggleOnly) {
        while (!_toggledThisFrame) {
            co_await engine::NextFrame();
        }
        ResetToggle();
    } else if (details.isWaitFirstTime) {
        co_await engine::WaitForSeconds(_previousDetails->waitTime);
    }
    for (;;) {
        engine::Transform& transform = GetTransform();
        while (t < 1.0f) {
            // Read again at every step, so a changed duration takes effect in mid-leg. With 2
            // seconds and a frame of 0.1, each step adds 0.05 to t.
            const float legTime = _previousDetails->timeToNextTargetTime;
            // A leg of no time (or a negative one) arrives at its first step, also when time
            // stands still (where 0 / 0 would make the pose NaN).
            t = legTime > 0.0f ? t + engine::Time::DeltaTime() / legTime : 1.0f;
            const float e = GetEasingFloat(_previousDetails->easingToNextTarget, t);
            // The last step can carry t past 1, for example from 0.98 to 1.03, and the clamp keeps
            // a linear leg from overshooting its end.
            transform.SetPosition(Vector3::Lerp(_previousDetails->positon, _nextDetails->positon,
                                                engine::Mathf::Clamp01(e)));
            transform.SetRotation(
                Quaternion::Lerp(_previousDetails->rotation, _nextDetails->rotation, e));
            if (details.spin.isSpinToTarget) {
                // This is the full angle since the leg began, not an increment, because the
                // rotation was just rewritten without any spin.
                r = details.spin.spinRevolutions * 360.0f * engine::Mathf::Clamp01(e);
                transform.Rotate(details.spin.spinAxis, r, engine::Space::Self);
            }
            // The step that brings t to 1 waits here too, so Arrived runs one frame later.
            co_await engine::NextFrame();
        }
        // The spin is kept only on arrival at the target; back at the start the platform takes its
        // plain recorded rotation.
        Arrived(*_nextDetails, isMovingTo);
        if (_nextDetails->toggleOnly) {
            while (!_toggledThisFrame) {
                co_await engine::NextFrame();
            }
            ResetToggle();
        } else {
            co_await engine::WaitForSeconds(_nextDetails->waitTime);
        }
        // The swap must follow the wait, which still reads the end just reached through
        // _nextDetails.
        if (isMovingTo) {
            _previousDetails = &details.target;
            _nextDetails = &details.start;
        } else {
            _previousDetails = &details.start;
            _nextDetails = &details.target;
        }
        isMovingTo = !isMovingTo;
    }
}

void PlatformMover::OnDrawGizmos() {
    engine::Transform* target = targetTransform.Get();
    if (target == nullptr) {
        return;
    }
    const bool selected = engine::Editor::IsSelected(GetGameObject());
    engine::Gizmos::SetColor(
        engine::Color(1.0f, 0.92156863f, 0.015686275f, selected ? 1.0f : 0.05f));
    const engine::Transform& own = GetTransform();
    Vector3 startPosition = own.GetPosition(), targetPosition = target->GetPosition();
    Quaternion startRotation = own.GetRotation(), targetRotation = target->GetRotation();
    // During play the platform's own transform is somewhere along the way, so the ends recorded by
    // OnEnable are drawn instead.
    if (engine::Editor::IsPlaying()) {
        startPosition = details.start.positon;
        startRotation = details.start.rotation;
        targetPosition = details.target.positon;
        targetRotation = details.target.rotation;
    }
    engine::Gizmos::DrawLine(startPosition, targetPosition);
    // The gizmos need the object's mesh filter (a missing one is reported as an error).
    const engine::ObjectPtr<engine::Mesh> mesh = GetComponent<engine::MeshFilter>()->sharedMesh;
    engine::Gizmos::DrawWireMesh(mesh, targetPosition, targetRotation, own.GetLocalScale());
    engine::Gizmos::DrawWireMesh(mesh, startPosition, startRotation, own.GetLocalScale());
}
