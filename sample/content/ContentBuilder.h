// The sample content for the start-up road, made into one build folder: the resource and info
// server's files, the application package, the resources folder and the start scene, with the
// code bundle signed by a publisher key that stays in the build folder. scripts/demo runs it
// through the floorglow-content tool; the end-to-end tests call it to make exactly the content
// each needs.
//
// Layout under the output folder:
//   server/info/<channel>.json              update information per channel (the rows' info path)
//   server/<folder>/Abs/Android/common      the signed code bundle
//   server/<folder>/Abs/Android/bg_loading_{1,2,3}  loading backgrounds ("BG_Loading_{n}")
//   server/<folder>/AssetBundle/Android/... the asset bundle folder (AssetRoad.h)
//   package.apk                             assets/common, assets/image/bg_loading_1, the
//                                           first-run bundle set and the asset items' bundles
//                                           (AssetItemsContent.h)
//   resources/...                           templates and the package table (Templates.h)
//   scenes/start.scene.json                 the start scene
//   keys/publisher-ed25519.pem              the private signing key (never served or shipped)
#pragma once

#include "sample/content/AssetRoad.h"
#include "sample/content/SigningKey.h"
#include "sample/content/UpdateInfo.h"
#include "sample/content/ZipWriter.h"
#include "src/foundation/PackageEnum.h"

#include <string>
#include <vector>

namespace sample {

// The servers the package table names until the player's --serve (or a test) points the rows
// elsewhere; nothing listens there.
inline constexpr const char* kPlaceholderServer = "http://127.0.0.1:9";

struct ContentOptions {
    std::string outDir;         // made when missing
    std::string gameLogicImage; // the built game-logic library, shipped as "HotFix.dll.bytes"
    PackageEnum channel = PackageEnum::Audit;   // the start scene's build channel
    std::string serverUrl = kPlaceholderServer; // every row's info and resource server
    UpdateInfo info;                            // the reply of every channel
    std::string keyFile;        // empty: <outDir>/keys/publisher-ed25519.pem (made when missing)
    AssetRoadOptions assetRoad; // the asset bundles on the server and in the package
};

struct ContentLayout {
    std::string root;
    std::string serverDir;
    std::string packagePath;
    std::string resourcesDir;
    std::string scenePath;
    std::string keyFile;
    std::string publicKeyHex;

    // The reply file of a channel, as served at its row's info path.
    std::string InfoFile(PackageEnum channel) const;
    // Files of the resource server's folder `folder` ("v1", ...).
    std::string CodeBundleFile(const std::string& folder) const;
    std::string BackgroundFile(const std::string& folder, int index) const;
};

// Makes everything; throws engine::IOException (or ArgumentException for unusable options)
// naming what failed.
ContentLayout BuildContent(const ContentOptions& options);

// Rewrites the reply of one channel (tests change it between starts).
void WriteUpdateInfo(const ContentLayout& layout, PackageEnum channel, const UpdateInfo& info);

// The code bundle's entries, signed: "HotFix.dll.bytes" (the image's bytes), "GameCore.prefab",
// "bundle.sig".
std::vector<ZipEntry> CodeBundleEntries(const std::string& gameLogicImage, const SigningKey& key);

// The loading background bundle of `index`: one texture "BG_Loading_{index}".
std::vector<ZipEntry> BackgroundBundleEntries(int index, int variant);

} // namespace sample
