/*
 * Animates a transform's local position, rotation and scale, either to a fixed target or by a
 * delta. Awake captures what a reset needs, Prepare captures the start of a run, Lerp blends from
 * start to target, and OnActionIsDone writes the target itself. The delta tweens also keep a flag
 * that tells whether Prepare has run since the last finish, so that finishing without it still
 * works out a target. The scale-to tween additionally handles the pivot when the object has a
 * RectTransform.
 */
#include "src/uianimation/tween/TransformTweens.h"

#include "platform/base/Errors.h"
#include "src/uianimation/utility/Mathematics.h"

namespace UIAnimation::Tween {

using engine::Quaternion;
using engine::Vector3;

// Called from every Awake here, so a tween without a game object throws at creation instead of at
// its first frame.
engine::Transform& TransformTweenBase::RequireTransform() {
    if (!HasGameObject()) {
        throw engine::NullReferenceException("Transformコンポーネントが見つかりません");
    }
    return GetTransform();
}

// ---- MoveTo ----
void TweenTransformMoveTo::Awake() {
    TweenActionBase::Awake();
    originalPosition = RequireTransform().GetLocalPosition();
}
void TweenTransformMoveTo::ResetStatus() {
    GetTransform().SetLocalPosition(originalPosition);
}
void TweenTransformMoveTo::Prepare() {
    TweenActionBase::Prepare();
    fromPosition = GetTransform().GetLocalPosition();
}
void TweenTransformMoveTo::Lerp(float v) {
    // v is not clamped, so an easing curve that overshoots carries the object past its target:
    // from x 10 to 30, 0.5 gives 20 and 1.1 gives 32.
    value = fromPosition + (toPosition - fromPosition) * v;
    GetTransform().SetLocalPosition(value);
}
void TweenTransformMoveTo::OnActionIsDone() {
    TweenActionBase::OnActionIsDone();
    GetTransform().SetLocalPosition(toPosition);
}

// ---- MoveBy ----
void TweenTransformMoveBy::Awake() {
    TweenActionBase::Awake();
    RequireTransform();
}
void TweenTransformMoveBy::Prepare() {
    TweenActionBase::Prepare();
    fromPosition = GetTransform().GetLocalPosition();
    // The target is fixed for the whole run, so changing deltaVec3 midway has no effect until the
    // next Prepare. With a delta of 50, a run from x 0 ends at 50 and the next ends at 100.
    toPosition = fromPosition + deltaVec3;
    m_prepared = true;
}
void TweenTransformMoveBy::Lerp(float v) {
    value = fromPosition + (toPosition - fromPosition) * v;
    GetTransform().SetLocalPosition(value);
}
void TweenTransformMoveBy::OnActionIsDone() {
    // Finalised without a Prepare since its last end: take start and target as Prepare would,
    // so a fast-forward moves it by its delta once.
    if (!m_prepared) {
        fromPosition = GetTransform().GetLocalPosition();
        toPosition = fromPosition + deltaVec3;
    }
    // Cleared before the base call raises the done event, so a Prepare made by a handler during
    // that event keeps its flag.
    m_prepared = false;
    TweenActionBase::OnActionIsDone();
    GetTransform().SetLocalPosition(toPosition);
}

// ---- RotationTo ----
void TweenTransformRotationTo::Awake() {
    TweenActionBase::Awake();
    originalRotation = RequireTransform().GetLocalEulerAngles();
}
void TweenTransformRotationTo::ResetStatus() {
    GetTransform().SetLocalRotation(Quaternion::Euler(originalRotation));
}
void TweenTransformRotationTo::Prepare() {
    TweenActionBase::Prepare();
    fromRotation = GetTransform().GetLocalEulerAngles();
}
void TweenTransformRotationTo::Lerp(float v) {
    // The angles are blended as plain numbers before they become a quaternion. From 350 to 10
    // degrees the halfway angle is 180, the long way round; a target of 370 would turn only 20
    // degrees.
    value = Quaternion::Euler(fromRotation + (toRotation - fromRotation) * v);
    GetTransform().SetLocalRotation(value);
}
void TweenTransformRotationTo::OnActionIsDone() {
    TweenActionBase::OnActionIsDone();
    GetTransform().SetLocalRotation(Quaternion::Euler(toRotation));
}

// ---- RotationBy ----
void TweenTransformRotationBy::Awake() {
    TweenActionBase::Awake();
    RequireTransform();
}
void TweenTransformRotationBy::Prepare() {
    TweenActionBase::Prepare();
    fromRotation = GetTransform().GetLocalEulerAngles();
    toRotation = fromRotation + deltaVec3;
    m_prepared = true;
}
void TweenTransformRotationBy::Lerp(float v) {
    // Blending angles rather than quaternions keeps whole turns: a delta of 720 from 0 reaches 180
    // at v 0.25 and spins twice, although both ends are the same orientation.
    value = Quaternion::Euler(fromRotation + (toRotation - fromRotation) * v);
    GetTransform().SetLocalRotation(value);
}
void TweenTransformRotationBy::OnActionIsDone() {
    // Without a Prepare since the last finish the stored target is stale or still zero, so it is
    // taken from the current angles.
    if (!m_prepared) {
        fromRotation = GetTransform().GetLocalEulerAngles();
        toRotation = fromRotation + deltaVec3;
    }
    m_prepared = false;
    TweenActionBase::OnActionIsDone();
    GetTransform().SetLocalRotation(Quaternion::Euler(toRotation));
}

// ---- ScaleTo ----
engine::RectTransform* TweenTransformScaleTo::RectTrans() {
    // Looked up on first use and then kept. Returns null on an object without a RectTransform, and
    // callers then skip the pivot work.
    if (!rectTrans && HasGameObject()) {
        rectTrans = GetGameObject().GetComponent<engine::RectTransform>();
    }
    return rectTrans.Get();
}
void TweenTransformScaleTo::Awake() {
    TweenActionBase::Awake();
    originalScale = RequireTransform().GetLocalScale();
}
void TweenTransformScaleTo::Start() {
    engine::RectTransform* rect = RectTrans();
    if (rect != nullptr) {
        originalAnchoredPosition = rect->GetAnchoredPosition();
        originalPivot = rect->GetPivot();
    }
    // Records that the pivot and anchored position hold real values. A reset that comes before
    // Start must not write the zero defaults to the rect.
    hasOriginalValues = rect != nullptr;
}
void TweenTransformScaleTo::ResetStatus() {
    GetTransform().SetLocalScale(originalScale);
    engine::RectTransform* rect = RectTrans();
    if (rect != nullptr && hasOriginalValues) {
        // Prepare hands the rect to ChangePivot, so restoring the scale alone would leave the
        // pivot changed.
        rect->SetPivot(originalPivot);
        rect->SetAnchoredPosition(originalAnchoredPosition);
    }
}
void TweenTransformScaleTo::Prepare() {
    TweenActionBase::Prepare();
    const Vector3 s = GetTransform().GetLocalScale();
    fromScaleX = s.x;
    fromScaleY = s.y;
    fromScaleZ = s.z;
    if (engine::RectTransform* rect = RectTrans()) {
        KelvaraUISystem::Mathematics::ChangePivot(*rect, pivot);
    }
}
void TweenTransformScaleTo::Lerp(float v) {
    valueX = fromScaleX + (toScaleX - fromScaleX) * v;
    valueY = fromScaleY + (toScaleY - fromScaleY) * v;
    valueZ = fromScaleZ + (toScaleZ - fromScaleZ) * v;
    GetTransform().SetLocalScale(Vector3(valueX, valueY, valueZ));
}
void TweenTransformScaleTo::OnActionIsDone() {
    TweenActionBase::OnActionIsDone();
    GetTransform().SetLocalScale(Vector3(toScaleX, toScaleY, toScaleZ));
}

// ---- ScaleBy ----
void TweenTransformScaleBy::Awake() {
    TweenActionBase::Awake();
    originalScale = RequireTransform().GetLocalScale();
}
void TweenTransformScaleBy::ResetStatus() {
    fromScale = originalScale;
}
void TweenTransformScaleBy::Prepare() {
    TweenActionBase::Prepare();
    fromScale = GetTransform().GetLocalScale();
    // The delta is added to the scale, not multiplied: a scale of 2 with a delta of 0.5 ends at
    // 2.5.
    toScale = fromScale + Vector3(deltaScaleX, deltaScaleY, deltaScaleZ);
    m_prepared = true;
}
void TweenTransformScaleBy::Lerp(float v) {
    GetTransform().SetLocalScale(fromScale + (toScale - fromScale) * v);
}
void TweenTransformScaleBy::OnActionIsDone() {
    if (!m_prepared) {
        fromScale = GetTransform().GetLocalScale();
        toScale = fromScale + Vector3(deltaScaleX, deltaScaleY, deltaScaleZ);
    }
    m_prepared = false;
    TweenActionBase::OnActionIsDone();
    GetTransform().SetLocalScale(toScale);
}

} // namespace UIAnimation::Tween
