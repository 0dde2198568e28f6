// The root of a UI tree: the design size the UI was made for and the fit rules that decide how
// many virtual pixels of height the screen shows (the active height). It scales its transform by
// 2 / active height (when it wakes and every frame), so that the screen's height is two world
// units and positions below it are world positions; scene components read the active height to
// convert pixels to world units the same way and adjust its fit rules to the screen.
#pragma once

#include "platform/engine/Behaviour.h"

namespace engine {
class Archive;
}

namespace ui {

class UIRoot : public engine::Behaviour {
public:
    // The design size in pixels. Throws engine::ArgumentOutOfRangeException for a size below 1.
    int GetManualWidth() const noexcept { return m_manualWidth; }
    int GetManualHeight() const noexcept { return m_manualHeight; }
    void SetManualWidth(int width);
    void SetManualHeight(int height);

    bool GetFitWidth() const noexcept { return m_fitWidth; }
    bool GetFitHeight() const noexcept { return m_fitHeight; }
    void SetFitWidth(bool fit) noexcept { m_fitWidth = fit; }
    void SetFitHeight(bool fit) noexcept { m_fitHeight = fit; }

    // Virtual pixels of height that the screen (engine::Screen) shows, at least 1:
    // - fit height only, or neither rule: the design height;
    // - fit width only: the design width's height on this screen, manualWidth x height / width;
    // - both: whichever keeps the whole design visible (fit width on a screen narrower than the
    //   design, fit height otherwise).
    int GetActiveHeight() const noexcept;
    // The matching width: active height x screen width / screen height, rounded.
    int GetActiveWidth() const noexcept;

    // Persisted fields: "manualWidth", "manualHeight", "fitWidth", "fitHeight"; a design size
    // below 1 in the data is reported and replaced by its default.
    void Serialize(engine::Archive& ar);

protected:
    void Awake() override { ApplyScale(); }
    void Update() override { ApplyScale(); }

private:
    static constexpr int kDefaultWidth = 1280;
    static constexpr int kDefaultHeight = 720;

    void ApplyScale();

    /// Design width and height in pixels (default 1280 x 720).
    int m_manualWidth = kDefaultWidth;
    int m_manualHeight = kDefaultHeight;
    /// Fit the design width (default off) / height (default on) to the screen.
    bool m_fitWidth = false;
    bool m_fitHeight = true;
};

} // namespace ui
