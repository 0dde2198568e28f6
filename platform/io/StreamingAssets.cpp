/*
 * Turns each accepted path form into one target, a package entry or a plain file, then probes or
 * reads it. A non-empty m_packagePath selects package mode. Exists and ReadBytes share Resolve and
 * so refuse the same names, but Exists answers false where ReadBytes throws. The ReadJarUrl
 * functions do not use Resolve and hand the entry name to the package as written.
 */
#include "platform/io/StreamingAssets.h"

#include "platform/base/Errors.h"
#include "platform/io/File.h"
#include "platform/io/PackageUrl.h"

namespace io {
namespace {

// Keeps a lone "/" so that the root does not become an empty path; "/data//" becomes "/data".
std::string TrimTrailingSlashes(std::string path) {
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

} // namespace

StreamingAssets StreamingAssets::FromPackage(const std::string& packagePath) {
    StreamingAssets assets;
    assets.m_packagePath = TrimTrailingSlashes(packagePath);
    // Anything that is not an existing folder, a missing path included, gets the jar form.
    if (Directory::Exists(assets.m_packagePath))
        assets.m_folder = assets.m_packagePath + "/assets";
    else
        assets.m_folder = MakeJarUrl(assets.m_packagePath, "assets");
    return assets;
}

StreamingAssets StreamingAssets::FromFolder(const std::string& folder) {
    StreamingAssets assets;
    assets.m_folder = TrimTrailingSlashes(folder);
    return assets;
}

std::string StreamingAssets::Url(std::string_view relative) const {
    if (!m_packagePath.empty())
        return MakeJarUrl(m_packagePath, "assets/" + std::string(relative));
    return "file://" + m_folder + "/" + std::string(relative);
}

std::optional<StreamingAssets::Target> StreamingAssets::Resolve(std::string_view path) const {
    // Tried first, because a jar URL names its own package, which need not be m_packagePath. Its
    // entry counts from the package root, so no "assets/" is added; with a zip, Folder() + "/x"
    // arrives here as entry "assets/x".
    if (auto jar = ParseJarUrl(path)) {
        auto name = NormalizeEntryName(jar->entry);
        if (!name)
            return std::nullopt;
        return Target{AppPackage::Shared(jar->package), *name};
    }
    std::string_view relative = path;
    // The "/" after the prefix must match as well: with folder "/data/assets", the path
    // "/data/assets2/x" is not stripped but taken as a relative name. The size test keeps the
    // index in range.
    if (path.size() > m_folder.size() && path.substr(0, m_folder.size()) == m_folder &&
        path[m_folder.size()] == '/')
        relative = path.substr(m_folder.size() + 1);
    // Runs before the root is put in front, so ".." can never cancel part of it. Even "a/../b",
    // which would stay inside, is refused.
    auto name = NormalizeEntryName(relative);
    if (!name)
        return std::nullopt;
    if (!m_packagePath.empty())
        return Target{AppPackage::Shared(m_packagePath), "assets/" + *name};
    return Target{nullptr, m_folder + "/" + *name};
}

bool StreamingAssets::Exists(std::string_view path) const {
    try {
        auto target = Resolve(path);
        if (!target)
            return false;
        return target->package ? target->package->Contains(target->name)
                               : File::Exists(target->name);
    } catch (const engine::IOException&) {
        return false; // no package at that path: nothing exists in it
    }
}

Bytes StreamingAssets::ReadBytes(std::string_view path) const {
    auto target = Resolve(path);
    if (!target)
        throw engine::IOException("Cannot read streaming asset '" + std::string(path) +
                                  "': unsafe path");
    return target->package ? target->package->ReadBytes(target->name)
                           : File::ReadAllBytes(target->name);
}

namespace {

// Gives both ReadJarUrl overloads the same exception for a malformed URL, before a package is
// opened.
JarUrl ParsedJarUrl(std::string_view url) {
    auto jar = ParseJarUrl(url);
    if (!jar)
        throw engine::IOException("Cannot read '" + std::string(url) + "': not an in-package URL");
    return *jar;
}

} // namespace

Bytes ReadJarUrl(std::string_view url) {
    const JarUrl jar = ParsedJarUrl(url);
    return AppPackage::Shared(jar.package)->ReadBytes(jar.entry);
}

Bytes ReadJarUrl(std::string_view url, std::uint64_t limit) {
    const JarUrl jar = ParsedJarUrl(url);
    return AppPackage::Shared(jar.package)->ReadBytes(jar.entry, limit);
}

} // namespace io
