// The tweens that move the local position along a Bezier curve from where the object stands at
// Prepare: cubic (two control points) and quadratic (one). Controls are absolute local
// positions. Reset puts the object back to its position at creation. Main thread only.
#pragma once

#include "platform/engine/math/Vector3.h"
#include "src/uianimation/actions/TweenActionBase.h"

namespace UIAnimation::Tween {

class TweenCubicBezier : public Actions::TweenActionBase {
public:
    const engine::Vector3& EndPosition() const noexcept { return endPosition; }
    void SetEndPosition(const engine::Vector3& v) noexcept { endPosition = v; }
    const engine::Vector3& ControlPosition1() const noexcept { return controlPosition1; }
    void SetControlPosition1(const engine::Vector3& v) noexcept { controlPosition1 = v; }
    const engine::Vector3& ControlPosition2() const noexcept { return controlPosition2; }
    void SetControlPosition2(const engine::Vector3& v) noexcept { controlPosition2 = v; }
    void ResetStatus() override;
    void Prepare() override;
    void Serialize(engine::Archive& ar) {
        TweenActionBase::Serialize(ar);
        ar.Field("endPosition", endPosition);
        ar.Field("controlPosition1", controlPosition1);
        ar.Field("controlPosition2", controlPosition2);
    }

protected:
    void Lerp(float v) override;
    void OnActionIsDone() override;
    void Awake() override;

    // Local positions; default (0, 0, 0) each.
    engine::Vector3 endPosition, controlPosition1, controlPosition2;
    engine::Vector3 originalPosition, startPosition;
};

class TweenQuadraticBezier : public Actions::TweenActionBase {
public:
    const engine::Vector3& EndPosition() const noexcept { return endPosition; }
    void SetEndPosition(const engine::Vector3& v) noexcept { endPosition = v; }
    const engine::Vector3& ControlPosition() const noexcept { return controlPosition; }
    void SetControlPosition(const engine::Vector3& v) noexcept { controlPosition = v; }
    void ResetStatus() override;
    void Prepare() override;
    void Serialize(engine::Archive& ar) {
        TweenActionBase::Serialize(ar);
        ar.Field("endPosition", endPosition);
        ar.Field("controlPosition", controlPosition);
    }

protected:
    void Lerp(float v) override;
    void OnActionIsDone() override;
    void Awake() override;

    // Local positions; default (0, 0, 0) each.
    engine::Vector3 endPosition, controlPosition;
    engine::Vector3 originalPosition, startPosition;
};

} // namespace UIAnimation::Tween
