/*
 * Writes a server's asset bundle folder to disk and returns the matching package entries, so that
 * the two sides differ by set amounts. Windows, textures and songs go into three lists; for each,
 * the server's side is written as a list file plus the bundle files, and the package's side is
 * added to the returned entries. Contents depend only on name, variant and padding, so equal
 * inputs give equal text and a changed bundle is one made with another variant.
 */
#include "sample/content/AssetRoad.h"

#include "platform/io/File.h"
#include "src/foundation/KVMD5.h"

#include <fmt/format.h>

namespace sample {
namespace {

using UnityGMClient::Network::Utility::KVMD5;

struct Bundle {
    std::string name;
    io::Bytes bytes;
    // Digest of the zipped bytes, not of the text inside them, so it matches the file as it is
    // written and listed.
    std::string hash;
};

Bundle MakeBundle(const std::string& scratch, const std::string& name, int variant,
                  std::size_t padding) {
    Bundle bundle{name, ZipBytes(scratch, SampleBundleEntries(name, variant, padding)), {}};
    bundle.hash = KVMD5::GetByteMd5String(std::span<const std::uint8_t>(bundle.bytes));
    return bundle;
}

// The server list form: name, hash, length, download type ("0": fetched when used).
std::string ListText(const std::vector<Bundle>& bundles, const std::vector<bool>& onDemand) {
    // Each bundle, the last one too, ends in ";", as in "ui/window_000,<hash>,812,1;". Both
    // vectors are read by the same index, so onDemand needs an entry for every bundle.
    std::string text;
    for (std::size_t i = 0; i < bundles.size(); ++i) {
        text += fmt::format("{},{},{},{};", bundles[i].name, bundles[i].hash,
                            bundles[i].bytes.size(), onDemand[i] ? "0" : "1");
    }
    return text;
}

std::string Numbered(const char* prefix, int i) {
    // Pads to at least three digits: 7 gives "007", while 1000 keeps all four.
    return fmt::format("{}{:03}", prefix, i);
}

void WriteText(const std::string& path, const std::string& text) {
    io::Directory::Create(io::ParentFolder(path));
    io::File::WriteAllText(path, text);
}

} // namespace

std::vector<ZipEntry> SampleBundleEntries(const std::string& name, int variant,
                                          std::size_t padding) {
    // Letters from a generator seeded by the name and variant, so that bundles do not shrink to
    // nothing in the archive and the same name and variant always give the same bytes.
    std::uint32_t state = 2166136261u ^ static_cast<std::uint32_t>(variant);
    // Unsigned arithmetic wraps by definition, and the cast removes the signedness of char, so a
    // name gives the same seed on every platform.
    for (const char c : name)
        state = (state ^ static_cast<unsigned char>(c)) * 16777619u;
    std::string letters(padding, 'a');
    for (char& c : letters) {
        state = state * 1664525u + 1013904223u;
        // Takes the top byte because the low bits of such a generator repeat after short cycles. A
        // top byte of 200 gives 200 % 26 = 18, the letter 's'.
        c = static_cast<char>('a' + (state >> 24) % 26);
    }
    // The word for the set differs between variant 0 and the others, so their texts differ even
    // with a padding of 0.
    const std::string text =
        fmt::format("{} from the {} set\n{}", name, variant == 0 ? "packaged" : "server", letters);
    // "ui/window_003" holds "window_003.txt"; a name without a slash is used whole.
    const std::size_t slash = name.rfind('/');
    const std::string asset = name.substr(slash == std::string::npos ? 0 : slash + 1);
    return {{asset + ".txt", ToBytes(text)}};
}

std::string AssetBundleFolder(const std::string& serverDir, const std::string& folder) {
    return serverDir + "/" + folder + "/AssetBundle/Android";
}

std::vector<ZipEntry> WriteAssetRoad(const std::string& bundleFolder,
                                     const AssetRoadOptions& options) {
    io::Directory::Create(bundleFolder);
    // One path serves every archive, which works because the bundles are built one after another.
    const std::string scratch = bundleFolder + "/bundle.scratch";
    std::vector<ZipEntry> package;

    // Each list: the server's bundles and the package's, with their download types.
    struct Side {
        std::vector<Bundle> bundles;
        std::vector<bool> onDemand;
    };
    // Extends both vectors together, so that a bundle and its download type keep the same index.
    auto add = [&](Side& side, Bundle bundle, bool onDemand) {
        side.bundles.push_back(std::move(bundle));
        side.onDemand.push_back(onDemand);
    };
    // The index is the list: 0 for windows, 1 for textures, 2 for songs, in the order of listNames
    // below.
    std::array<Side, 3> server;
    std::array<Side, 3> packaged;
    for (int i = 0; i < options.windows; ++i) {
        const std::string name = Numbered("ui/window_", i);
        Bundle original = MakeBundle(scratch, name, 0, options.padding);
        add(packaged[0], original, false);
        add(server[0],
            i < options.changedWindows ? MakeBundle(scratch, name, 1, options.padding) : original,
            false);
    }
    for (int i = 0; i < options.textures; ++i) {
        const std::string name = Numbered("art/tex_", i);
        // The last textures are the on-demand ones: with 6 textures and 2 on demand, those are 4
        // and 5. The packaged ones count from the front, so the two groups can overlap.
        const bool onDemand = i >= options.textures - options.onDemandTextures;
        if (i < options.packagedTextures) {
            Bundle original = MakeBundle(scratch, name, 0, options.padding);
            // The package lists its copy as type "1" even where the server marks the same texture
            // as on demand.
            add(packaged[1], original, false);
            add(server[1], original, onDemand);
        } else {
            // Past packagedTextures a texture exists on the server alone, so the package has
            // neither its bytes nor a list entry for it.
            add(server[1], MakeBundle(scratch, name, 1, options.padding), onDemand);
        }
    }
    for (int i = 0; i < options.songs; ++i) {
        Bundle song = MakeBundle(scratch, Numbered("music/song_", i), 0, options.padding);
        add(packaged[2], song, false);
        add(server[2], std::move(song), false);
    }

    // Lists 0 and 1 are newer on the server ("2.2.1" against the package's "1.1.1"); list 2 is
    // the same.
    const char* listNames[] = {"main.dat", "art.dat", "music.dat"};
    std::string listInfo;
    for (std::size_t i = 0; i < 3; ++i) {
        const std::string serverList = ListText(server[i].bundles, server[i].onDemand);
        WriteText(bundleFolder + "/" + listNames[i], serverList);
        // Gathers the byte length of each server list in list order, giving text of the form
        // "812;404;120;".
        listInfo += std::to_string(serverList.size()) + ";";
        for (const Bundle& bundle : server[i].bundles) {
            // Bundle names carry folders such as "ui/", which must exist before the file can be
            // written.
            io::Directory::Create(io::ParentFolder(bundleFolder + "/" + bundle.name));
            io::File::WriteAllBytes(bundleFolder + "/" + bundle.name, bundle.bytes);
        }
        package.push_back({std::string("assets/") + listNames[i],
                           ToBytes(ListText(packaged[i].bundles, packaged[i].onDemand))});
        for (const Bundle& bundle : packaged[i].bundles)
            package.push_back({"assets/" + bundle.name, bundle.bytes});
    }
    WriteText(bundleFolder + "/version.dat", "2.2.1");
    WriteText(bundleFolder + "/listinfo.dat", listInfo);
    package.push_back({"assets/version.dat", ToBytes("1.1.1")});
    // The package's side is not written to disk here; the caller gets the entries and decides
    // where they go.
    return package;
}

} // namespace sample
