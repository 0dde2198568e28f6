// The tweens of a transform: local position (to a target or by a delta), local rotation through
// Euler angles (each angle on its own, not along the shortest arc), and local scale. Placed on the
// object they animate and played by an ActionRunner. The "By" tweens compute their target in
// Prepare and leave the object where it is on reset, so each run continues from where it stands;
// the others put the object back to what they captured at creation. Main thread only.
#pragma once

#include "platform/engine/RectTransform.h"
#include "platform/engine/math/Vector2.h"
#include "platform/engine/math/Vector3.h"
#include "src/uianimation/actions/TweenActionBase.h"

namespace UIAnimation::Tween {

// Shared by the transform tweens: fails at creation without a transform.
class TransformTweenBase : public Actions::TweenActionBase {
protected:
    engine::Transform& RequireTransform();
};

class TweenTransformMoveTo : public TransformTweenBase {
public:
    const engine::Vector3& ToPosition() const noexcept { return toPosition; }
    void SetToPosition(const engine::Vector3& v) noexcept { toPosition = v; }
    void ResetStatus() override;
    void Prepare() override;
    void Serialize(engine::Archive& ar) {
        TweenActionBase::Serialize(ar);
        ar.Field("toPosition", toPosition);
    }

protected:
    void Lerp(float v) override;
    void OnActionIsDone() override;
    void Awake() override;

    // Target local position; default (0, 0, 0).
    engine::Vector3 toPosition;
    engine::Vector3 originalPosition;
    engine::Vector3 fromPosition;
    engine::Vector3 value;
};

class TweenTransformMoveBy : public TransformTweenBase {
public:
    const engine::Vector3& DeltaVec3() const noexcept { return deltaVec3; }
    void SetDeltaVec3(const engine::Vector3& v) noexcept { deltaVec3 = v; }
    void ResetStatus() override {}
    void Prepare() override;
    void Serialize(engine::Archive& ar) {
        TweenActionBase::Serialize(ar);
        ar.Field("deltaVec3", deltaVec3);
    }

protected:
    void Lerp(float v) override;
    void OnActionIsDone() override;
    void Awake() override;

    // Offset added to the position found at Prepare; default (0, 0, 0).
    engine::Vector3 deltaVec3;
    engine::Vector3 toPosition;
    engine::Vector3 fromPosition;
    engine::Vector3 value;
    bool m_prepared = false;
};

class TweenTransformRotationTo : public TransformTweenBase {
public:
    const engine::Vector3& ToRotation() const noexcept { return toRotation; }
    void SetToRotation(const engine::Vector3& v) noexcept { toRotation = v; }
    void ResetStatus() override;
    void Prepare() override;
    void Serialize(engine::Archive& ar) {
        TweenActionBase::Serialize(ar);
        ar.Field("toRotation", toRotation);
    }

protected:
    void Lerp(float v) override;
    void OnActionIsDone() override;
    void Awake() override;

    // Target Euler angles, degrees; default (0, 0, 0).
    engine::Vector3 toRotation;
    engine::Vector3 originalRotation;
    engine::Vector3 fromRotation;
    engine::Quaternion value = engine::Quaternion::identity;
};

class TweenTransformRotationBy : public TransformTweenBase {
public:
    const engine::Vector3& DeltaVec3() const noexcept { return deltaVec3; }
    void SetDeltaVec3(const engine::Vector3& v) noexcept { deltaVec3 = v; }
    void ResetStatus() override {}
    void Prepare() override;
    void Serialize(engine::Archive& ar) {
        TweenActionBase::Serialize(ar);
        ar.Field("deltaVec3", deltaVec3);
    }

protected:
    void Lerp(float v) override;
    void OnActionIsDone() override;
    void Awake() override;

    // Degrees added to the Euler angles found at Prepare; default (0, 0, 0).
    engine::Vector3 deltaVec3;
    engine::Vector3 fromRotation;
    engine::Quaternion value = engine::Quaternion::identity;
    engine::Vector3 toRotation;
    bool m_prepared = false;
};

class TweenTransformScaleTo : public TransformTweenBase {
public:
    float ToScaleX() const noexcept { return toScaleX; }
    float ToScaleY() const noexcept { return toScaleY; }
    float ToScaleZ() const noexcept { return toScaleZ; }
    void SetToScale(float x, float y, float z) noexcept {
        toScaleX = x;
        toScaleY = y;
        toScaleZ = z;
    }
    const engine::Vector2& Pivot() const noexcept { return pivot; }
    void SetPivot(const engine::Vector2& v) noexcept { pivot = v; }
    engine::RectTransform* RectTrans();
    void ResetStatus() override;
    void Prepare() override;
    void Serialize(engine::Archive& ar) {
        TweenActionBase::Serialize(ar);
        ar.Field("toScaleX", toScaleX);
        ar.Field("toScaleY", toScaleY);
        ar.Field("toScaleZ", toScaleZ);
        ar.Field("pivot", pivot);
    }

protected:
    void Lerp(float v) override;
    void OnActionIsDone() override;
    void Awake() override;
    void Start() override;

    // Target local scale; default 1 each.
    float toScaleX = 1.0f;
    float toScaleY = 1.0f;
    float toScaleZ = 1.0f;
    // Pivot (fractions of the rectangle) that scaling happens about; default the centre.
    engine::Vector2 pivot{0.5f, 0.5f};
    engine::ObjectPtr<engine::RectTransform> rectTrans;
    float fromScaleX = 0, fromScaleY = 0, fromScaleZ = 0;
    float valueX = 0, valueY = 0, valueZ = 0;
    engine::Vector3 originalScale;
    engine::Vector2 originalPivot;
    engine::Vector2 originalAnchoredPosition;
    bool hasOriginalValues = false;
};

class TweenTransformScaleBy : public TransformTweenBase {
public:
    float DeltaScaleX() const noexcept { return deltaScaleX; }
    float DeltaScaleY() const noexcept { return deltaScaleY; }
    float DeltaScaleZ() const noexcept { return deltaScaleZ; }
    void SetDeltaScale(float x, float y, float z) noexcept {
        deltaScaleX = x;
        deltaScaleY = y;
        deltaScaleZ = z;
    }
    void ResetStatus() override;
    void Prepare() override;
    void Serialize(engine::Archive& ar) {
        TweenActionBase::Serialize(ar);
        ar.Field("deltaScaleX", deltaScaleX);
        ar.Field("deltaScaleY", deltaScaleY);
        ar.Field("deltaScaleZ", deltaScaleZ);
    }

protected:
    void Lerp(float v) override;
    void OnActionIsDone() override;
    void Awake() override;

    // Added to the scale found at Prepare; default 0 each.
    float deltaScaleX = 0, deltaScaleY = 0, deltaScaleZ = 0;
    engine::Vector3 fromScale;
    engine::Vector3 toScale;
    engine::Vector3 originalScale;
    bool m_prepared = false;
};

} // namespace UIAnimation::Tween
