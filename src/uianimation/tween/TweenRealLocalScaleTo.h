// Tweens the x and y of the local scale, keeping z as it finds it at every write. Its creation
// hook only marks it created, so a Prepare that comes before the engine has created it (on an
// inactive object) runs the hook itself once. Reset returns to the editor-set origin scale.
#pragma once

#include "src/uianimation/actions/TweenActionBase.h"

namespace Quarl::FrameWork::Tween {

class TweenRealLocalScaleTo : public UIAnimation::Actions::TweenActionBase {
public:
    float ToScaleX() const noexcept { return toScaleX; }
    void SetToScaleX(float v) noexcept { toScaleX = v; }
    float ToScaleY() const noexcept { return toScaleY; }
    void SetToScaleY(float v) noexcept { toScaleY = v; }
    void SetOrigin(float x, float y) noexcept {
        originX = x;
        originY = y;
    }
    void ResetStatus() override;
    void Prepare() override;
    void Serialize(engine::Archive& ar) {
        TweenActionBase::Serialize(ar);
        ar.Field("toScaleX", toScaleX);
        ar.Field("toScaleY", toScaleY);
        ar.Field("originX", originX);
        ar.Field("originY", originY);
    }

protected:
    void Lerp(float v) override;
    void OnActionIsDone() override;
    void Awake() override;

    float fromScaleX = 0.0f;
    float fromScaleY = 0.0f;
    // Target x and y scale; default 0 each.
    float toScaleX = 0.0f;
    float toScaleY = 0.0f;
    // The scale that reset returns to; default 0 each.
    float originX = 0.0f;
    float originY = 0.0f;
    float valueX = 0.0f;
    float valueY = 0.0f;
    bool isAwaked = false;

private:
    void SetXY(float x, float y);
};

} // namespace Quarl::FrameWork::Tween
