// Resolves streaming-asset paths and in-package URLs to their bytes. The streaming assets are
// either the "assets/" entries of the application package (a zip, or a folder laid out like
// one) or a plain folder on desktop. The engine's application paths, bundle opening from a path
// and the URL loader read through it.
#pragma once

#include "platform/io/AppPackage.h"
#include "platform/io/Bytes.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace io {

class StreamingAssets {
public:
    // The package's "assets/" entries. For a zip the streaming assets folder reads
    // "jar:file://<package>!/assets", for a package folder "<package>/assets".
    static StreamingAssets FromPackage(const std::string& packagePath);
    // A plain folder that is itself the streaming assets folder; there is no package then.
    static StreamingAssets FromFolder(const std::string& folder);

    // The streaming assets folder as the platform names it (no trailing "/").
    const std::string& Folder() const { return m_folder; }
    // The application package path; empty when serving a plain folder.
    const std::string& PackagePath() const { return m_packagePath; }

    // The URL that reads a streaming asset: "jar:file://<package>!/assets/<relative>" with a
    // package, "file://<folder>/<relative>" without.
    std::string Url(std::string_view relative) const;

    // path is one of: "<Folder()>/<relative>", a relative name under Folder(), or an in-package
    // URL "jar:file://<package>!/<entry>" (of any package). Names that would reach above the
    // root ("..") are never found and read as an error.
    bool Exists(std::string_view path) const;
    Bytes ReadBytes(std::string_view path) const;

private:
    StreamingAssets() = default;
    // The entry of the package, or the file of the plain folder, that path names.
    struct Target {
        std::shared_ptr<AppPackage> package; // null: plain file
        std::string name;                    // entry name, or file path
    };
    std::optional<Target> Resolve(std::string_view path) const;

    std::string m_folder;
    std::string m_packagePath;
};

// Reads the entry that an in-package URL names, through the process's package cache. Throws
// engine::IOException for a malformed URL, a missing or damaged package, a missing entry or an
// unsafe entry name.
Bytes ReadJarUrl(std::string_view url);
// The same, refusing an entry of more than `limit` bytes (AppPackage::ReadBytes with a limit).
Bytes ReadJarUrl(std::string_view url, std::uint64_t limit);

} // namespace io
