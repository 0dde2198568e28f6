/*
 * Swaps the widget's picture by dropping the old item, optionally showing the placeholder, and
 * then loading a new item whose callback sets the texture.
 */
#include "src/components/UITextureExAot.h"

#include "src/foundation/GameDefineAot.h"

void UITextureExAot::SetMainTexture(const std::string& subFolder, const std::string& name,
                                    bool ispng, bool needLocalize, bool needLoadCommon) {
    // This comes first because it clears the texture and would otherwise wipe the placeholder.
    UnloadAsset();
    if (needLoadCommon || subFolder == "UI_BG/") {
        SetMainTexture(GameDefineAot::commonUIBg);
    }
    m_BgAsset = std::make_unique<Common::ImageAssetItem>(subFolder, name, ispng, needLocalize);
    const Common::ImageAssetItem* item = m_BgAsset.get();
    // The callback may run after the widget is gone, so it holds a checked handle instead of a
    // bare `this`.
    const engine::ObjectPtr<UITextureExAot> self(this);
    m_BgAsset->Load([self, item] {
        // Only the item this widget still holds may show its picture.
        if (UITextureExAot* widget = self.Get();
            widget != nullptr && widget->m_BgAsset.get() == item) {
            widget->SetMainTexture(item->TexObject);
        }
    });
}

void UITextureExAot::UnloadAsset() {
    if (!m_BgAsset) {
        return;
    }
    m_BgAsset->Destroy();
    m_BgAsset.reset();
    SetMainTexture(engine::ObjectPtr<engine::Texture2D>());
}

void UITextureExAot::OnDestroy() {
    // The item is released while the base widget is still intact, since UnloadAsset also sets its
    // texture.
    UnloadAsset();
    ui::UITexture::OnDestroy();
}
