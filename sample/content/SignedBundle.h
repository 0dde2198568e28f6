// Signing of the code bundle, as the launcher verifies it: the entry "bundle.sig" holds the raw
// Ed25519 signature over the manifest that Common::BuildManifest makes of every other entry.
#pragma once

#include "sample/content/SigningKey.h"
#include "sample/content/ZipWriter.h"

#include <vector>

namespace sample {

// The entries followed by their "bundle.sig" (an earlier "bundle.sig" among them is replaced).
std::vector<ZipEntry> SignBundle(std::vector<ZipEntry> entries, const SigningKey& key);

} // namespace sample
