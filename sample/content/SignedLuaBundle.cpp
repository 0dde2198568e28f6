#include "sample/content/SignedLuaBundle.h"

#include "platform/engine/assets/AssetFiles.h"
#include "src/luaframe/LuaBundleTexts.h"

#include <algorithm>

namespace sample {

std::vector<ZipEntry> SignLuaBundle(std::vector<ZipEntry> entries, const SigningKey& key) {
    std::erase_if(entries,
                  [](const ZipEntry& e) { return e.name == Common::kBundleSignatureEntry; });
    std::vector<std::string> names;
    names.reserve(entries.size());
    for (const ZipEntry& entry : entries) {
        names.emplace_back(engine::AssetStem(entry.name));
    }
    std::vector<luaframe::LuaText> texts;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        // What no other kind claims loads as a text asset.
        const engine::AssetKind kind = engine::AssetKindOf(entries[i].name);
        if (kind == engine::AssetKind::Text || kind == engine::AssetKind::Unknown) {
            texts.push_back({names[i], entries[i].bytes});
        }
    }
    const std::string manifest = Common::BuildManifest(luaframe::SignedViews(texts));
    const auto signature = key.Sign(ToBytes(manifest));
    entries.push_back({std::string(Common::kBundleSignatureEntry),
                       io::Bytes(signature.begin(), signature.end())});
    return entries;
}

} // namespace sample
