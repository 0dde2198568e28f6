/*
 * Fades widgets and resizes sprites. The first two tweens collect the widgets under the object
 * once, in Awake, and keep colours and alphas in lists that share one index, so widgets added
 * later are not faded. The other two work on a single component of the object itself and do
 * nothing when it is absent. Sizes are computed as floats and turned into whole pixels just before
 * they are written.
 */
#include "src/uianimation/tween/WidgetTweens.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace UIAnimation::Tween {

namespace {
// A size in pixels: truncated toward zero and held inside the int range (converting a float
// outside it is undefined). Not for NaN.
int ToPixels(float value) noexcept {
    constexpr float kTwoTo31 = 2147483648.0f;
    // The largest int has no exact float and would round up to 2^31, so the test must include
    // equality. The lower limit, -2^31, is exact and fits, hence the strict comparison below.
    if (value >= kTwoTo31) {
        return std::numeric_limits<int>::max();
    }
    if (value < -kTwoTo31) {
        return std::numeric_limits<int>::min();
    }
    // 99.9 becomes 99 and -3.7 becomes -3.
    return static_cast<int>(value);
}
// A sprite size: NaN gives the start size, or the size at creation when that is NaN too.
int Pixels(float value, float start, int atCreation) noexcept {
    // NaN can arise from an infinite target: at v 0 the blend multiplies infinity by 0.
    if (!std::isnan(value)) {
        return ToPixels(value);
    }
    return std::isnan(start) ? atCreation : ToPixels(start);
}

// Fills the three lists in step, so that entry i of each belongs to the same widget. The loops
// rely on this equal length.
void Collect(engine::GameObject& root, std::vector<engine::ObjectPtr<ui::UIWidget>>& widgets,
             std::vector<engine::Color>& colors, std::vector<float>& alphas) {
    widgets.clear();
    colors.clear();
    alphas.clear();
    for (const auto& widget : root.GetComponentsInChildren<ui::UIWidget>(true)) {
        widgets.push_back(widget);
        colors.push_back(widget->GetColor());
        alphas.push_back(widget->GetAlpha());
    }
}

// Red, green and blue come from the stored colour, so a tint applied after creation is replaced at
// the next write.
void SetAlpha(ui::UIWidget& widget, const engine::Color& seen, float alpha) {
    widget.SetColor(engine::Color(seen.r, seen.g, seen.b, alpha));
}
} // namespace

// ---- AlphaTo ----
void TweenAlphaTo::Awake() {
    TweenActionBase::Awake();
    Collect(GetGameObject(), m_widgets, m_colors, m_alphas);
}
void TweenAlphaTo::ResetStatus() {
    for (std::size_t i = 0; i < m_widgets.size(); ++i) {
        // The pointer is checked on every pass because a widget may be gone since Awake; its entry
        // stays so that the indices still match.
        if (ui::UIWidget* w = m_widgets[i].Get()) {
            w->SetColor(m_colors[i]);
        }
    }
}
void TweenAlphaTo::Prepare() {
    TweenActionBase::Prepare();
    for (std::size_t i = 0; i < m_widgets.size(); ++i) {
        if (ui::UIWidget* w = m_widgets[i].Get()) {
            // Only the start alpha is refreshed. m_colors keeps the creation alpha, which is what
            // a reset restores.
            m_alphas[i] = w->GetAlpha();
        }
    }
}
void TweenAlphaTo::Lerp(float v) {
    for (std::size_t i = 0; i < m_widgets.size(); ++i) {
        if (ui::UIWidget* w = m_widgets[i].Get()) {
            // Each widget fades from its own alpha: with a target of 0, widgets at 1 and 0.5 stand
            // at 0.5 and 0.25 halfway.
            SetAlpha(*w, m_colors[i], m_alphas[i] + (toAlpha - m_alphas[i]) * v);
        }
    }
}
void TweenAlphaTo::OnActionIsDone() {
    TweenActionBase::OnActionIsDone();
    for (std::size_t i = 0; i < m_widgets.size(); ++i) {
        if (ui::UIWidget* w = m_widgets[i].Get()) {
            SetAlpha(*w, m_colors[i], toAlpha);
        }
    }
}

// ---- AlphaBy ----
void TweenAlphaBy::Awake() {
    TweenActionBase::Awake();
    Collect(GetGameObject(), m_widgets, m_colors, m_fromAlphas);
    // Gives the target list its full length, since TakeTargets assigns by index.
    m_toAlphas = m_fromAlphas;
}
void TweenAlphaBy::ResetStatus() {
    for (std::size_t i = 0; i < m_widgets.size(); ++i) {
        if (ui::UIWidget* w = m_widgets[i].Get()) {
            w->SetColor(m_colors[i]);
        }
    }
}
void TweenAlphaBy::TakeTargets() {
    for (std::size_t i = 0; i < m_widgets.size(); ++i) {
        if (ui::UIWidget* w = m_widgets[i].Get()) {
            m_fromAlphas[i] = w->GetAlpha();
            // The target is clamped, not the progress: 0.8 with a delta of 0.5 aims at 1, so
            // halfway the alpha is 0.9.
            m_toAlphas[i] = std::clamp(m_fromAlphas[i] + deltaAlpha, 0.0f, 1.0f);
        }
    }
}
void TweenAlphaBy::Prepare() {
    TweenActionBase::Prepare();
    TakeTargets();
    m_prepared = true;
}
void TweenAlphaBy::Lerp(float v) {
    for (std::size_t i = 0; i < m_widgets.size(); ++i) {
        if (ui::UIWidget* w = m_widgets[i].Get()) {
            SetAlpha(*w, m_colors[i], m_fromAlphas[i] + (m_toAlphas[i] - m_fromAlphas[i]) * v);
        }
    }
}
void TweenAlphaBy::OnActionIsDone() {
    // Finalised without a Prepare since its last end: take its targets as Prepare would.
    if (!m_prepared) {
        TakeTargets();
    }
    // Cleared before the done event, so a Prepare made from a handler is still remembered.
    m_prepared = false;
    TweenActionBase::OnActionIsDone();
    for (std::size_t i = 0; i < m_widgets.size(); ++i) {
        if (ui::UIWidget* w = m_widgets[i].Get()) {
            SetAlpha(*w, m_colors[i], m_toAlphas[i]);
        }
    }
}

// ---- WidgetAlphaTo ----
void TweenWidgetAlphaTo::Awake() {
    TweenActionBase::Awake();
    m_UIWidget = GetGameObject().GetComponent<ui::UIWidget>();
    if (ui::UIWidget* w = m_UIWidget.Get()) {
        fromAlpha = w->GetAlpha();
    }
}
void TweenWidgetAlphaTo::ResetStatus() {
    if (ui::UIWidget* w = m_UIWidget.Get()) {
        w->SetAlpha(fromAlpha);
    }
}
void TweenWidgetAlphaTo::Prepare() {
    TweenActionBase::Prepare();
    // Each run starts again from the alpha at creation, whatever the widget shows now, unlike
    // TweenAlphaTo, which starts from the current alpha.
    ResetStatus();
}
void TweenWidgetAlphaTo::Lerp(float v) {
    if (ui::UIWidget* w = m_UIWidget.Get()) {
        w->SetAlpha(fromAlpha + (toAlpha - fromAlpha) * v);
    }
}
void TweenWidgetAlphaTo::OnActionIsDone() {
    TweenActionBase::OnActionIsDone();
    if (ui::UIWidget* w = m_UIWidget.Get()) {
        w->SetAlpha(toAlpha);
    }
}

// ---- SpriteSizeTo ----
void TweenSpriteSizeTo::Awake() {
    TweenActionBase::Awake();
    sprite = GetGameObject().GetComponent<ui::UISprite>();
    if (ui::UISprite* s = sprite.Get()) {
        orightWidth = s->GetWidth();
        originHeight = s->GetHeight();
    }
}
void TweenSpriteSizeTo::ResetStatus() {
    if (ui::UISprite* s = sprite.Get()) {
        s->SetWidth(orightWidth);
        s->SetHeight(originHeight);
    }
}
void TweenSpriteSizeTo::Lerp(float v) {
    // The start is the stored fromWidthAndHeight, not the sprite's present size, so the first Lerp
    // may make the sprite jump.
    const engine::Vector2 size = fromWidthAndHeight + (toWidthAndHeight - fromWidthAndHeight) * v;
    width = Pixels(size.x, fromWidthAndHeight.x, orightWidth);
    height = Pixels(size.y, fromWidthAndHeight.y, originHeight);
    if (ui::UISprite* s = sprite.Get()) {
        s->SetWidth(width);
        s->SetHeight(height);
    }
}
void TweenSpriteSizeTo::OnActionIsDone() {
    TweenActionBase::OnActionIsDone();
    if (ui::UISprite* s = sprite.Get()) {
        // Uses the same conversion as Lerp, so a NaN target falls back to the start size here too.
        s->SetWidth(Pixels(toWidthAndHeight.x, fromWidthAndHeight.x, orightWidth));
        s->SetHeight(Pixels(toWidthAndHeight.y, fromWidthAndHeight.y, originHeight));
    }
}

} // namespace UIAnimation::Tween
