/*
 * Finds, loads and remembers assets below one resources folder. LoadMatching normalises the path,
 * lists the files whose stem fits, and tries them in name order until one passes both the kind and
 * the type filter. Each loaded asset is entered in two maps, one that answers repeated loads and
 * one that lets PathOf go from an asset back to its path. SetFolder empties both when the folder
 * changes, since their paths are relative to it.
 */
#include "platform/engine/assets/Resources.h"

#include "platform/engine/Log.h"
#include "platform/io/File.h"
#include "platform/io/PackageUrl.h"

#include <algorithm>
#include <filesystem>
#include <unordered_map>
#include <vector>

namespace engine {

namespace {

struct ResourceState {
    std::string folder = "Resources";
    // "<path>|<file name>" -> the asset loaded from that file.
    std::unordered_map<std::string, ObjectPtr<Object>> loaded;
    // Asset id -> normalised resource path, without the extension.
    std::unordered_map<ObjectId, std::string> paths;
};

ResourceState& State() {
    static ResourceState state;
    return state;
}

// The files in `folder` named `stem` plus one known extension, sorted by name.
std::vector<std::string> Candidates(const std::filesystem::path& folder, std::string_view stem) {
    std::vector<std::string> names;
    std::error_code ec;
    std::filesystem::directory_iterator it(folder, ec);
    // Errors go to `ec` instead of being thrown, so a missing folder simply gives no candidates.
    for (; !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
        if (!it->is_regular_file(ec)) {
            continue;
        }
        const std::string name = it->path().filename().string();
        if (AssetStem(name) == stem && AssetKindOf(name) != AssetKind::Unknown) {
            names.push_back(name);
        }
    }
    // Directory order is unspecified; sorting makes "icon.json" come before "icon.png" on every
    // machine.
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace

const std::string& Resources::Folder() noexcept {
    return State().folder;
}

void Resources::SetFolder(std::string folder) {
    ResourceState& s = State();
    // "Assets//" becomes "Assets", so a trailing slash alone does not empty the maps; a lone "/"
    // is kept.
    while (folder.size() > 1 && folder.back() == '/') {
        folder.pop_back();
    }
    if (folder != s.folder) {
        s.folder = std::move(folder);
        s.loaded.clear();
        s.paths.clear();
    }
}

std::string Resources::PathOf(const Object& asset) {
    ResourceState& s = State();
    auto it = s.paths.find(asset.Id());
    return it == s.paths.end() ? std::string{} : it->second;
}

ObjectPtr<Object> Resources::LoadMatching(std::string_view path, KindFilter kind, TypeFilter type) {
    ResourceState& s = State();
    // The same rule as for names inside packages: nothing may reach above the folder.
    const std::optional<std::string> normalised = io::NormalizeEntryName(path);
    if (!normalised || (!path.empty() && path.front() == '/')) {
        return {};
    }
    const std::size_t slash = normalised->find_last_of('/');
    const std::string stem =
        slash == std::string::npos ? *normalised : normalised->substr(slash + 1);
    // "UI/Icons/ok" gives the stem "ok" and the folder "Resources/UI/Icons".
    const std::filesystem::path folder =
        slash == std::string::npos ? std::filesystem::path(s.folder)
                                   : std::filesystem::path(s.folder) / normalised->substr(0, slash);
    for (const std::string& file : Candidates(folder, stem)) {
        const AssetKind fileKind = AssetKindOf(file);
        // Skips unsuitable files before they are read; the exact type can only be checked on the
        // loaded object.
        if (!kind(fileKind)) {
            continue;
        }
        // The file name is part of the key because "icon.json" and "icon.png" share one path.
        const std::string key = *normalised + "|" + file;
        if (auto it = s.loaded.find(key); it != s.loaded.end()) {
            // If the remembered asset is gone, control falls through and the file is loaded again.
            if (Object* cached = it->second.Get()) {
                if (type(*cached)) {
                    return it->second;
                }
                continue;
            }
        }
        const std::string filePath = (folder / file).string();
        try {
            const io::Bytes bytes = io::File::ReadAllBytes(filePath);
            ObjectPtr<Object> asset = MakeAsset(fileKind, stem, bytes, filePath);
            // Stored before the type check, so a later load asking for another type finds it
            // without reading the file.
            s.loaded[key] = asset;
            s.paths[asset.Id()] = *normalised;
            if (type(*asset)) {
                return asset;
            }
        } catch (const Exception& e) {
            Log::Error("Resources.Load(\"" + *normalised + "\"): " + e.what());
        }
    }
    return {};
}

} // namespace engine
