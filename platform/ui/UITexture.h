// A texture widget: shows a whole texture at the widget's size. Loading screens give it their
// background and derive its width from its height; bundle-loaded picture widgets derive from it.
#pragma once

#include "platform/engine/assets/Texture2D.h"
#include "platform/ui/UIWidget.h"

namespace ui {

class UITexture : public UIWidget {
public:
    // The shown texture, or none (a missing handle also once the texture is destroyed).
    const engine::ObjectPtr<engine::Texture2D>& GetMainTexture() const noexcept {
        return m_mainTexture;
    }
    void SetMainTexture(engine::ObjectPtr<engine::Texture2D> texture) noexcept {
        m_mainTexture = texture;
    }

    // Persisted fields: the widget's and "mainTexture" (an asset reference).
    void Serialize(engine::Archive& ar);

private:
    /// The shown texture (default none).
    engine::ObjectPtr<engine::Texture2D> m_mainTexture;
};

} // namespace ui
