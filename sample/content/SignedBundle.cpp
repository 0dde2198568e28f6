#include "sample/content/SignedBundle.h"

#include "src/assets/BundleSignature.h"

#include <algorithm>

namespace sample {

std::vector<ZipEntry> SignBundle(std::vector<ZipEntry> entries, const SigningKey& key) {
    std::erase_if(entries,
                  [](const ZipEntry& e) { return e.name == Common::kBundleSignatureEntry; });
    std::vector<Common::BundleEntryView> views;
    views.reserve(entries.size());
    for (const ZipEntry& entry : entries) {
        views.push_back({entry.name, entry.bytes});
    }
    const std::string manifest = Common::BuildManifest(views);
    const auto signature = key.Sign(ToBytes(manifest));
    entries.push_back({std::string(Common::kBundleSignatureEntry),
                       io::Bytes(signature.begin(), signature.end())});
    return entries;
}

} // namespace sample
