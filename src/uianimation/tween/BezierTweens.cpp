/*
 * Moves an object's local position along a Bezier curve, cubic or quadratic. Awake stores the
 * position that reset returns to, while Prepare stores the curve's start afresh for each run. Lerp
 * evaluates the curve from that start, and the finish writes the exact end point.
 */
#include "src/uianimation/tween/BezierTweens.h"

#include "src/uianimation/utility/Mathematics.h"

namespace UIAnimation::Tween {

using KelvaraUISystem::Mathematics;

void TweenCubicBezier::Awake() {
    TweenActionBase::Awake();
    originalPosition = GetTransform().GetLocalPosition();
}
void TweenCubicBezier::ResetStatus() {
    GetTransform().SetLocalPosition(originalPosition);
}
void TweenCubicBezier::Prepare() {
    TweenActionBase::Prepare();
    startPosition = GetTransform().GetLocalPosition();
}
void TweenCubicBezier::Lerp(float v) {
    // The end point is passed before the control points, not in path order.
    GetTransform().SetLocalPosition(Mathematics::CubicBezier3(
        startPosition, endPosition, controlPosition1, controlPosition2, v));
}
void TweenCubicBezier::OnActionIsDone() {
    TweenActionBase::OnActionIsDone();
    GetTransform().SetLocalPosition(endPosition);
}

void TweenQuadraticBezier::Awake() {
    TweenActionBase::Awake();
    originalPosition = GetTransform().GetLocalPosition();
}
void TweenQuadraticBezier::ResetStatus() {
    GetTransform().SetLocalPosition(originalPosition);
}
void TweenQuadraticBezier::Prepare() {
    TweenActionBase::Prepare();
    startPosition = GetTransform().GetLocalPosition();
}
void TweenQuadraticBezier::Lerp(float v) {
    GetTransform().SetLocalPosition(
        Mathematics::QuadraticBezier3(startPosition, endPosition, controlPosition, v));
}
void TweenQuadraticBezier::OnActionIsDone() {
    TweenActionBase::OnActionIsDone();
    // Written directly because the easing curve need not yield exactly 1 on the last frame.
    GetTransform().SetLocalPosition(endPosition);
}

} // namespace UIAnimation::Tween
