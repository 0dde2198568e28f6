/*
 * Builds a matching server tree, application package, resources folder and start scene from one
 * set of options. The options are checked first, then the signing key is loaded or made, because
 * both the bundles and the scene depend on it. The server files are written next, and the package
 * is put together from them: its code bundle is read back from the server folder, and the asset
 * step fills that folder while returning the package's share. The templates and the scene come
 * last, and the returned layout holds the paths used and the public key.
 */
#include "sample/content/ContentBuilder.h"

#include "platform/base/Errors.h"
#include "platform/io/File.h"
#include "sample/content/AssetItemsContent.h"
#include "sample/content/AssetRoad.h"
#include "sample/content/Backgrounds.h"
#include "sample/content/DemoWindow.h"
#include "sample/content/LoadingFade.h"
#include "sample/content/LuaContent.h"
#include "sample/content/SignedBundle.h"
#include "sample/content/Templates.h"

#include <array>
#include <iterator>

namespace sample {
namespace {

constexpr std::array<PackageEnum, 6> kChannels = {PackageEnum::Test,   PackageEnum::QA,
                                                  PackageEnum::Audit,  PackageEnum::IOS,
                                                  PackageEnum::Google, PackageEnum::Win};

// Backgrounds on the server are the newer look; the package keeps the first one.
constexpr int kServerVariant = 1;
// Different variants let a start show which side its picture came from: for background 1 the
// package lights columns 0, 8, 16 and the server columns 5, 13, 21.
constexpr int kPackageVariant = 0;

void WriteFile(const std::string& path, std::string_view text) {
    io::Directory::Create(io::ParentFolder(path));
    io::File::WriteAllText(path, text);
}

void WriteZipFile(const std::string& path, const std::vector<ZipEntry>& entries) {
    io::Directory::Create(io::ParentFolder(path));
    WriteZip(path, entries);
}

void WriteJson(const std::string& path, const nlohmann::json& document) {
    WriteFile(path, document.dump(2) + "\n");
}

// A folder name from the update information becomes a path below server/: it must stay there.
void CheckFolder(const std::string& folder) {
    // The folder is joined into paths as plain text, so "../keys" would put the code bundle under
    // the key folder beside server/. The test for ".." matches anywhere, so a name like "v1..2" is
    // refused as well.
    if (folder.empty() || folder.find("..") != std::string::npos || folder.front() == '/' ||
        folder.find('\\') != std::string::npos) {
        throw engine::ArgumentException("Unusable server folder: \"" + folder + "\"", "info");
    }
}

} // namespace

std::string ContentLayout::InfoFile(PackageEnum channel) const {
    // No separator is added here, so the path from InfoPath has to bring its own leading slash.
    return serverDir + InfoPath(channel);
}

std::string ContentLayout::CodeBundleFile(const std::string& folder) const {
    return serverDir + "/" + folder + "/Abs/Android/common";
}

std::string ContentLayout::BackgroundFile(const std::string& folder, int index) const {
    return serverDir + "/" + folder + "/Abs/Android/bg_loading_" + std::to_string(index);
}

std::vector<ZipEntry> CodeBundleEntries(const std::string& gameLogicImage, const SigningKey& key) {
    std::vector<ZipEntry> entries;
    entries.push_back({"HotFix.dll.bytes", io::File::ReadAllBytes(gameLogicImage)});
    entries.push_back({"GameCore.prefab", ToBytes(GameCoreTemplate().dump(2))});
    entries.push_back({kDemoWindowEntry, ToBytes(DemoWindowTemplate().dump(2))});
    // Signing comes last so that it covers the three entries above; an entry added to the result
    // afterwards would not be part of what was signed.
    return SignBundle(std::move(entries), key);
}

std::vector<ZipEntry> BackgroundBundleEntries(int index, int variant) {
    return {{"BG_Loading_" + std::to_string(index) + ".png", BackgroundPng(index, variant)}};
}

void WriteUpdateInfo(const ContentLayout& layout, PackageEnum channel, const UpdateInfo& info) {
    WriteJson(layout.InfoFile(channel), info.ToJson());
}

ContentLayout BuildContent(const ContentOptions& options) {
    if (options.outDir.empty()) {
        throw engine::ArgumentException("No output folder given.", "outDir");
    }
    // These checks stand before the first write, so unusable options leave the output folder
    // untouched.
    if (!io::File::Exists(options.gameLogicImage)) {
        throw engine::IOException("Game-logic image not found: " + options.gameLogicImage);
    }
    CheckFolder(options.info.folder);

    ContentLayout layout;
    layout.root = options.outDir;
    layout.serverDir = layout.root + "/server";
    layout.packagePath = layout.root + "/package.apk";
    layout.resourcesDir = layout.root + "/resources";
    layout.scenePath = layout.root + "/scenes/start.scene.json";
    layout.keyFile =
        options.keyFile.empty() ? layout.root + "/keys/publisher-ed25519.pem" : options.keyFile;
    io::Directory::Create(layout.root);
    io::Directory::Create(io::ParentFolder(layout.keyFile));
    const SigningKey key = SigningKey::LoadOrCreate(layout.keyFile);
    layout.publicKeyHex = key.PublicKeyHex();

    // Resource and info server.
    for (PackageEnum channel : kChannels) {
        WriteUpdateInfo(layout, channel, options.info);
    }
    // Built once and written once. The package below reads the finished file instead of zipping
    // the entries again, so this write has to come before the package is assembled.
    const std::vector<ZipEntry> codeBundle = CodeBundleEntries(options.gameLogicImage, key);
    WriteZipFile(layout.CodeBundleFile(options.info.folder), codeBundle);
    for (int index = 1; index <= 3; ++index) {
        WriteZipFile(layout.BackgroundFile(options.info.folder, index),
                     BackgroundBundleEntries(index, kServerVariant));
    }

    // Application package, laid out like an .apk; its code bundle is the served one, byte for
    // byte.
    const std::string scratch = layout.root + "/bundle.scratch";
    std::vector<ZipEntry> package = {
        {"assets/common", io::File::ReadAllBytes(layout.CodeBundleFile(options.info.folder))},
        {"assets/image/bg_loading_1",
         ZipBytes(scratch, BackgroundBundleEntries(1, kPackageVariant))}};
    // One call does both halves: it writes the server's bundle folder and returns the entries that
    // belong in the package. Skipping it would leave both sides without these bundles.
    std::vector<ZipEntry> assetRoad =
        WriteAssetRoad(AssetBundleFolder(layout.serverDir, options.info.folder), options.assetRoad);
    package.insert(package.end(), std::make_move_iterator(assetRoad.begin()),
                   std::make_move_iterator(assetRoad.end()));
    std::vector<ZipEntry> assetItems = AssetItemsPackageEntries(
        scratch, {{kLuaBundle, LuaBundleEntries(key)}, DemoWindowPictureBundle()});
    package.insert(package.end(), std::make_move_iterator(assetItems.begin()),
                   std::make_move_iterator(assetItems.end()));
    WriteZipFile(layout.packagePath, package);

    // Resources and the start scene.
    const std::string& res = layout.resourcesDir;
    // WithLoadingFade also writes the animation clip below the resources folder, so this line
    // makes two files.
    WriteJson(res + "/" + kLoadingScreenPath + ".prefab",
              WithLoadingFade(LoadingScreenTemplate(), res));
    WriteJson(res + "/" + kMessageBoxPath + ".prefab", MessageBoxTemplate());
    WriteJson(res + "/" + kLogConsolePath + ".prefab", LogConsoleTemplate());
    WriteJson(res + "/" + kPackageConfigPath + ".asset", PackageConfigAsset(options.serverUrl));
    // The scene carries the public half of the key that signed the code and Lua bundles above. A
    // scene from a build with another key would not match these bundles.
    WriteJson(layout.scenePath, StartScene(options.channel, layout.publicKeyHex));
    return layout;
}

} // namespace sample
