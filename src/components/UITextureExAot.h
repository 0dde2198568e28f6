// A UI texture widget that loads its picture from an asset bundle through an image asset item,
// showing the common placeholder background meanwhile for full-screen backgrounds. It owns at
// most one item: each SetMainTexture releases the previous one (a load still in flight is then
// dropped, so a superseded picture never shows), and so does its destruction, so that no bundle
// reference outlives the widget. Used by the game logic. Main thread only.
#pragma once

#include "platform/ui/UITexture.h"
#include "src/assets/ImageAssetItem.h"

#include <memory>
#include <string>

class UITextureExAot : public ui::UITexture {
public:
    using ui::UITexture::SetMainTexture;

    // Loads "Image/<subFolder>/<name>" (or its localised copy) and shows it when it arrives;
    // shows the common placeholder first when `needLoadCommon` or the sub-folder is "UI_BG/".
    void SetMainTexture(const std::string& subFolder, const std::string& name, bool ispng,
                        bool needLocalize, bool needLoadCommon);
    // Releases the picture's item and clears the texture; nothing without an item.
    void UnloadAsset();

    const Common::ImageAssetItem* BgAsset() const noexcept { return m_BgAsset.get(); }

protected:
    void OnDestroy() override;

private:
    std::unique_ptr<Common::ImageAssetItem> m_BgAsset;
};
