// The Lua bundle's text assets as the Lua manager may run them: they are checked once, when the
// bundle arrives, against the publisher's signature, and only a bundle that passes gives any
// module text. The bundle carries "bundle.sig" (the text asset "bundle") signed like the code
// bundle: over the manifest (Common::BuildManifest) of every other text asset, each named by its
// asset name ("main.lua"), with the signature under the entry name "bundle.sig". The content
// builder signs the sample bundle through SignedViews.
#pragma once

#include "platform/engine/ObjectPtr.h"
#include "platform/engine/assets/TextAsset.h"
#include "src/assets/BundleSignature.h"

#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace luaframe {

// One text asset of the bundle: its asset name and bytes (views; the caller keeps them).
struct LuaText {
    std::string_view name;
    std::span<const std::uint8_t> bytes;
};

// The entries the signature covers, named as the verification names them.
std::vector<Common::BundleEntryView> SignedViews(std::span<const LuaText> texts);

class LuaBundleTexts {
public:
    // Checks `texts` under `publicKeyHex` (GameConfig's publisher key). A bundle that fails is
    // kept as refused, with the reason, and holds nothing.
    LuaBundleTexts(const std::vector<engine::ObjectPtr<engine::TextAsset>>& texts,
                   std::string_view publicKeyHex);

    bool IsTrusted() const noexcept { return m_trusted; }
    // Why the bundle was refused (empty when trusted).
    const std::string& Refusal() const noexcept { return m_refusal; }

    // The text asset named `name` of a trusted bundle; missing when absent (or refused).
    engine::ObjectPtr<engine::TextAsset> Find(const std::string& name) const;

private:
    bool m_trusted = false;
    std::string m_refusal;
    std::unordered_map<std::string, engine::ObjectPtr<engine::TextAsset>> m_texts;
};

} // namespace luaframe
