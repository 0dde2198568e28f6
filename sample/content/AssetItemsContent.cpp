/*
 * Builds the package entries in memory: it gathers the named bundles, zips each one under
 * "assets/" and derives the address table from the same list, so table and package agree on the
 * bundle names. The local bundle is added on its own and gets no line in the table.
 */
#include "sample/content/AssetItemsContent.h"

#include "platform/base/StringTools.h"
#include "sample/content/Backgrounds.h"
#include "sample/hotfix/SamplePackageHook.h"

namespace sample {
namespace {

struct Text {
    const char* name;
    // Comma-separated rows in the header's column order, each ending in a newline. An English text
    // with a comma of its own is quoted, or it would split into two columns.
    const char* rows; // after the header
};

// One text per asset; the keys are the Chinese source texts that the system and the demo look up.
constexpr Text kTexts[] = {
    {"configlocalization", "提示,提示,Hint\nHint,提示,Hint\n"},
    {"errorcodelocalization", "停服维护中稍后再试!,停服维护中稍后再试!,\"Under maintenance, "
                              "please try again later!\"\n"},
    {"localization", "正在检查资源是否是最新,正在检查资源是否是最新,Checking the resources\n"},
    {"noviceguidelocalization", "新手引导,新手引导,Beginner's guide\n"},
    {"uilabellocalization", "正在进入游戏,正在进入游戏,Entering the game\n"},
    {"customtranslation",
     "资源加载失败，是否重新加载？资源名：{0},资源加载失败，是否重新加载？资源名："
     "{0},\"Loading failed, load again? Resource: {0}\"\n"},
};

} // namespace

std::vector<NamedBundle> AddressedBundles() {
    std::vector<ZipEntry> texts;
    for (const Text& text : kTexts) {
        texts.push_back({std::string("localize/text/") + text.name + ".u",
                         ToBytes(std::string("KEY,Chinese,English\n") + text.rows)});
    }
    return {{"sample/localize", std::move(texts)},
            {"sample/images", {{"Image/Loading/bg_asset.png", BackgroundPng(3, 1)}}}};
}

std::string AddressTable(const std::vector<NamedBundle>& bundles) {
    std::string table;
    for (const auto& [bundle, entries] : bundles) {
        for (const ZipEntry& entry : entries) {
            // For "Image/Loading/bg_asset.png" in "sample/images" the line is
            // "image/loading/bg_asset,sample/images". A name without a dot is kept whole, since
            // substr takes npos as "to the end".
            const std::size_t dot = entry.name.rfind('.');
            // Only the address is lower-cased; the bundle's path keeps its case and leaves out the
            // "assets/" prefix it has in the package.
            table += base::ToLowerAscii(entry.name.substr(0, dot)) + "," + bundle + "\n";
        }
    }
    return table;
}

std::vector<ZipEntry> AssetItemsPackageEntries(const std::string& scratch,
                                               std::vector<NamedBundle> more) {
    std::vector<NamedBundle> bundles = AddressedBundles();
    // Joined before anything is packed, so the extra bundles get both a package entry and their
    // table lines. `more` was passed by value, so moving out of it leaves the caller's list alone.
    bundles.insert(bundles.end(), std::make_move_iterator(more.begin()),
                   std::make_move_iterator(more.end()));
    std::vector<ZipEntry> package;
    // Reads the bundles without moving from them, because the address table below is built from
    // the same entries.
    for (const auto& [bundle, entries] : bundles) {
        package.push_back({"assets/" + bundle, ZipBytes(scratch, entries)});
    }
    // Where the sample game logic's hook reads it.
    package.push_back({std::string("assets/") + SamplePackageHook::kAddressBundle,
                       ZipBytes(scratch, {{std::string(SamplePackageHook::kAddressAsset) + ".txt",
                                           ToBytes(AddressTable(bundles))}})});
    package.push_back(
        {std::string("assets/initprefabs/") + kLocalBundle,
         ZipBytes(scratch, {{"welcome.txt", ToBytes("Welcome from the package's local bundle")}})});
    return package;
}

} // namespace sample
