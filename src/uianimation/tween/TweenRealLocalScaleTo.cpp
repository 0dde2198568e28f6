/*
 * Scales an object in x and y between the scale found at Prepare and a target, with each write
 * going through SetXY. Reset uses the configured origin, which is not read from the transform.
 */
#include "src/uianimation/tween/TweenRealLocalScaleTo.h"

namespace Quarl::FrameWork::Tween {

void TweenRealLocalScaleTo::Awake() {
    TweenActionBase::Awake();
    isAwaked = true;
}
void TweenRealLocalScaleTo::SetXY(float x, float y) {
    // Reading z on each write lets other code change it during the tween.
    const engine::Vector3 s = GetTransform().GetLocalScale();
    GetTransform().SetLocalScale(engine::Vector3(x, y, s.z));
}
void TweenRealLocalScaleTo::ResetStatus() {
    SetXY(originX, originY);
}
void TweenRealLocalScaleTo::Prepare() {
    if (!isAwaked) {
        Awake();
    }
    TweenActionBase::Prepare();
    const engine::Vector3 s = GetTransform().GetLocalScale();
    fromScaleX = s.x;
    fromScaleY = s.y;
}
void TweenRealLocalScaleTo::Lerp(float v) {
    // From 1 to 0.5, v 0.5 gives 0.75; v is not clamped.
    valueX = fromScaleX + (toScaleX - fromScaleX) * v;
    valueY = fromScaleY + (toScaleY - fromScaleY) * v;
    SetXY(valueX, valueY);
}
void TweenRealLocalScaleTo::OnActionIsDone() {
    TweenActionBase::OnActionIsDone();
    // Ends where it interpolates to: the product with the origin (0 by default) would end at 0.
    SetXY(toScaleX, toScaleY);
}

} // namespace Quarl::FrameWork::Tween
