#include "src/luaframe/LuaBundleTexts.h"

#include "platform/engine/assets/AssetFiles.h"

namespace luaframe {

std::vector<Common::BundleEntryView> SignedViews(std::span<const LuaText> texts) {
    // The signature entry "bundle.sig" loads as the text asset "bundle".
    const std::string_view signatureAsset = engine::AssetStem(Common::kBundleSignatureEntry);
    std::vector<Common::BundleEntryView> views;
    views.reserve(texts.size());
    for (const LuaText& text : texts) {
        views.push_back(
            {text.name == signatureAsset ? Common::kBundleSignatureEntry : text.name, text.bytes});
    }
    return views;
}

LuaBundleTexts::LuaBundleTexts(const std::vector<engine::ObjectPtr<engine::TextAsset>>& texts,
                               std::string_view publicKeyHex) {
    std::vector<LuaText> views;
    views.reserve(texts.size());
    for (const auto& text : texts) {
        if (text) {
            views.push_back({text->GetName(), text->GetBytes()});
        }
    }
    // Every text the item holds is checked, so a module that is not signed cannot hide behind
    // one that is; names must be unique, so no text can shadow another.
    m_trusted = Common::Verify(SignedViews(views), publicKeyHex, &m_refusal);
    if (!m_trusted) {
        return;
    }
    for (const auto& text : texts) {
        if (text) {
            m_texts.emplace(text->GetName(), text);
        }
    }
}

engine::ObjectPtr<engine::TextAsset> LuaBundleTexts::Find(const std::string& name) const {
    const auto found = m_texts.find(name);
    return found == m_texts.end() ? engine::ObjectPtr<engine::TextAsset>() : found->second;
}

} // namespace luaframe
