// Signing of the Lua bundle, as the Lua manager verifies it: "bundle.sig" holds the Ed25519
// signature over the manifest of the bundle's text assets, each named by its asset name (the
// entry's file name without its last extension: "lua/main.lua.bytes" is "main.lua").
#pragma once

#include "sample/content/SigningKey.h"
#include "sample/content/ZipWriter.h"

#include <vector>

namespace sample {

// The entries followed by their "bundle.sig" (an earlier one is replaced).
std::vector<ZipEntry> SignLuaBundle(std::vector<ZipEntry> entries, const SigningKey& key);

} // namespace sample
