// The tweens of UI widgets: the alpha of every widget on and below the object (to a target or by
// a delta), the alpha of the object's own widget, and the size of its sprite widget. They write
// the whole colour, so red, green and blue come back to what was seen at creation; widgets
// destroyed since creation are skipped. Played by an ActionRunner. Main thread only.
#pragma once

#include "platform/engine/math/Color.h"
#include "platform/engine/math/Vector2.h"
#include "platform/ui/UISprite.h"
#include "platform/ui/UIWidget.h"
#include "src/uianimation/actions/TweenActionBase.h"

#include <vector>

namespace UIAnimation::Tween {

class TweenAlphaTo : public Actions::TweenActionBase {
public:
    float ToAlpha() const noexcept { return toAlpha; }
    void SetToAlpha(float v) noexcept { toAlpha = v; }
    void ResetStatus() override;
    void Prepare() override;
    void Serialize(engine::Archive& ar) {
        TweenActionBase::Serialize(ar);
        ar.Field("toAlpha", toAlpha);
    }

protected:
    void Lerp(float v) override;
    void OnActionIsDone() override;
    void Awake() override;

    // Target alpha; default 0.
    float toAlpha = 0.0f;
    std::vector<engine::ObjectPtr<ui::UIWidget>> m_widgets;
    std::vector<engine::Color> m_colors;
    std::vector<float> m_alphas;
};

class TweenAlphaBy : public Actions::TweenActionBase {
public:
    float DeltaAlpha() const noexcept { return deltaAlpha; }
    void SetDeltaAlpha(float v) noexcept { deltaAlpha = v; }
    void ResetStatus() override;
    void Prepare() override;
    void Serialize(engine::Archive& ar) {
        TweenActionBase::Serialize(ar);
        ar.Field("deltaAlpha", deltaAlpha);
    }

protected:
    void Lerp(float v) override;
    void OnActionIsDone() override;
    void Awake() override;

    // Added to each widget's alpha at Prepare, the sum clamped to 0..1; default 0.
    float deltaAlpha = 0.0f;
    std::vector<engine::ObjectPtr<ui::UIWidget>> m_widgets;
    std::vector<engine::Color> m_colors;
    std::vector<float> m_fromAlphas;
    std::vector<float> m_toAlphas;
    bool m_prepared = false;

private:
    void TakeTargets();
};

class TweenWidgetAlphaTo : public Actions::TweenActionBase {
public:
    float ToAlpha() const noexcept { return toAlpha; }
    void SetToAlpha(float v) noexcept { toAlpha = v; }
    void ResetStatus() override;
    void Prepare() override;
    void Serialize(engine::Archive& ar) {
        TweenActionBase::Serialize(ar);
        ar.Field("toAlpha", toAlpha);
    }

protected:
    void Lerp(float v) override;
    void OnActionIsDone() override;
    void Awake() override;

    // Target alpha; default 0.
    float toAlpha = 0.0f;
    engine::ObjectPtr<ui::UIWidget> m_UIWidget;
    float fromAlpha = 0.0f;
};

class TweenSpriteSizeTo : public Actions::TweenActionBase {
public:
    // Size at progress 0 and 1, pixels; default (0, 0) each.
    engine::Vector2 fromWidthAndHeight;
    engine::Vector2 toWidthAndHeight;

    void ResetStatus() override;
    void Serialize(engine::Archive& ar) {
        TweenActionBase::Serialize(ar);
        ar.Field("fromWidthAndHeight", fromWidthAndHeight);
        ar.Field("toWidthAndHeight", toWidthAndHeight);
    }

protected:
    void Lerp(float v) override;
    void OnActionIsDone() override;
    void Awake() override;

    int width = 0;
    int height = 0;
    int orightWidth = 0;
    int originHeight = 0;
    engine::ObjectPtr<ui::UISprite> sprite;
};

} // namespace UIAnimation::Tween
