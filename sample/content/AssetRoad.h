// The sample content of the asset road: the resource server's bundle folder ("version.dat",
// "listinfo.dat", the three lists and the bundles) and the application package's first-run set
// (its own lists, "version.dat" and bundles). A few hundred small bundles: most packaged and
// unchanged, some changed or new on the server (the bulk download), some fetched only when used.
#pragma once

#include "sample/content/ZipWriter.h"

#include <string>
#include <vector>

namespace sample {

// Server and package sets of the demo.
struct AssetRoadOptions {
    int windows = 100;           // main.dat: "ui/window_NNN", all packaged
    int changedWindows = 20;     // of those, changed on the server
    int textures = 150;          // art.dat: "art/tex_NNN"
    int packagedTextures = 120;  // the first ones are packaged
    int onDemandTextures = 20;   // the last ones, new on the server, fetched when used
    int songs = 50;              // music.dat: "music/song_NNN", the same on both sides
    std::size_t padding = 16000; // letters in each bundle's text asset (about 10 KB zipped)
};

// A bundle's entries: one text asset "<name>.txt" saying which side made it.
std::vector<ZipEntry> SampleBundleEntries(const std::string& name, int variant,
                                          std::size_t padding);

// Writes the server's bundle folder (made when missing) and returns the package entries
// ("assets/version.dat", "assets/main.dat", ..., "assets/<bundle>") to add to the package.
std::vector<ZipEntry> WriteAssetRoad(const std::string& bundleFolder,
                                     const AssetRoadOptions& options = {});

// The resource server's bundle folder below the server tree for a folder ("v1").
std::string AssetBundleFolder(const std::string& serverDir, const std::string& folder);

} // namespace sample
