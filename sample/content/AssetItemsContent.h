// The sample content of the asset items: bundles in the application package that the sample
// game logic reads through its package hook (the six localisation texts, a loading picture and
// the address table that names the bundle of every address), and one local bundle in
// "initprefabs/".
//
// Package entries:
//   assets/sample/localize     localize/text/<name>.u, the six texts (Chinese and English)
//   assets/sample/images       Image/Loading/bg_asset.png
//   assets/sample/addresses    addresses.txt: "address,bundle" per line, every entry above
//   assets/initprefabs/welcome welcome.txt
#pragma once

#include "sample/content/ZipWriter.h"

#include <string>
#include <utility>
#include <vector>

namespace sample {

// The local bundle's name in "initprefabs/".
inline constexpr const char* kLocalBundle = "welcome";

// A bundle's path and its entries.
using NamedBundle = std::pair<std::string, std::vector<ZipEntry>>;

// The six localisation texts, the loading picture: the bundles addressed by the table.
std::vector<NamedBundle> AddressedBundles();
// "address,bundle" lines: each entry's name without its extension, lower-cased.
std::string AddressTable(const std::vector<NamedBundle>& bundles);

// The package entries listed above, with `more` bundles addressed by the table too; `scratch` is
// a file path the builder may use and removes.
std::vector<ZipEntry> AssetItemsPackageEntries(const std::string& scratch,
                                               std::vector<NamedBundle> more = {});

} // namespace sample
