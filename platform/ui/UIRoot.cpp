/*
 * Turns the design size and the fit rules into a virtual height, then derives the width and the
 * transform's scale from that height. No result is cached: each call reads the current screen
 * size, so a resized screen or a changed rule takes effect at the next ApplyScale.
 */
#include "platform/ui/UIRoot.h"

#include "platform/base/Errors.h"
#include "platform/engine/Application.h"
#include "platform/engine/Transform.h"
#include "platform/engine/serial/Archive.h"

#include <cmath>

namespace ui {
namespace {

// Raises results under 1 to 1, which keeps the height usable as a divisor in ApplyScale.
int AtLeastOne(double value) noexcept {
    const double rounded = std::nearbyint(value);
    return rounded < 1.0 ? 1 : static_cast<int>(rounded);
}

// The cast makes this a floating-point division; in integers 1920 / 1080 would give 1.
double ScreenAspect() noexcept {
    return static_cast<double>(engine::Screen::Width()) / engine::Screen::Height();
}

} // namespace

void UIRoot::SetManualWidth(int width) {
    if (width < 1) {
        throw engine::ArgumentOutOfRangeException("manualWidth", "The width must be at least 1.");
    }
    m_manualWidth = width;
}

void UIRoot::SetManualHeight(int height) {
    if (height < 1) {
        throw engine::ArgumentOutOfRangeException("manualHeight", "The height must be at least 1.");
    }
    m_manualHeight = height;
}

int UIRoot::GetActiveHeight() const noexcept {
    const double screen = ScreenAspect();
    bool byWidth = m_fitWidth;
    // With both rules, a 1280 x 720 design (1.78) on a 1024 x 768 screen (1.33) goes by width:
    // 1280 / 1.33 gives a height of 960.
    if (m_fitWidth && m_fitHeight) {
        const double design = static_cast<double>(m_manualWidth) / m_manualHeight;
        byWidth = screen < design;
    }
    return byWidth ? AtLeastOne(m_manualWidth / screen) : AtLeastOne(m_manualHeight);
}

int UIRoot::GetActiveWidth() const noexcept {
    return AtLeastOne(GetActiveHeight() * ScreenAspect());
}

void UIRoot::Serialize(engine::Archive& ar) {
    ar.Field("manualWidth", m_manualWidth);
    ar.Field("manualHeight", m_manualHeight);
    ar.Field("fitWidth", m_fitWidth);
    ar.Field("fitHeight", m_fitHeight);
    if (!ar.IsReading()) {
        return;
    }
    // One bad side resets both, so a loaded side is not paired with a default one.
    if (m_manualWidth < 1 || m_manualHeight < 1) {
        ar.Warn("the design size must be at least 1 x 1; the default size is used");
        m_manualWidth = kDefaultWidth;
        m_manualHeight = kDefaultHeight;
    }
}

void UIRoot::ApplyScale() {
    const float scale = 2.0f / static_cast<float>(GetActiveHeight());
    engine::Transform& transform = GetTransform();
    const engine::Vector3 wanted(scale, scale, scale);
    // Runs every frame, so the transform is written only when the scale changes.
    if (transform.GetLocalScale() != wanted) {
        transform.SetLocalScale(wanted);
    }
}

} // namespace ui
