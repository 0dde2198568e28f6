// The application package: a zip archive laid out like an .apk, whose "assets/" entries are the
// streaming assets. A folder with the same layout serves as an unpacked package on desktop.
// Bundle loading, the first-run copy and the URL loader read entries through it; reads are
// safe from any thread, and reads of different entries run in parallel.
#pragma once

#include "platform/io/Bytes.h"
#include "platform/io/ZipArchive.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace io {

class AppPackage {
public:
    // Opens a zip file, or a folder laid out like one. Throws engine::IOException naming the
    // path when it is neither, or the archive is damaged.
    static std::shared_ptr<AppPackage> Open(const std::string& path);

    // The process's open package for a path, opened on first use and opened again when the file
    // has changed since (size or modification time), so repeated reads do not re-read the
    // archive's directory.
    static std::shared_ptr<AppPackage> Shared(const std::string& path);

    ~AppPackage();
    AppPackage(const AppPackage&) = delete;
    AppPackage& operator=(const AppPackage&) = delete;

    const std::string& Path() const { return m_path; }
    bool IsFolder() const { return m_zip == nullptr; }

    // Every file entry with a safe name, in archive order (folder: sorted by name). Folder
    // entries and unsafe names ("..", absolute paths) are left out.
    std::vector<std::string> Entries() const;

    // The name is normalised first (NormalizeEntryName); a name that reaches above the root is
    // never found.
    bool Contains(std::string_view entry) const;
    Bytes ReadBytes(std::string_view entry) const;
    std::string ReadText(std::string_view entry) const;
    // The entry, refused (engine::IOException naming it and the limit) when it records or
    // inflates to more than `limit` bytes: for reads whose caller bounds what it takes.
    Bytes ReadBytes(std::string_view entry, std::uint64_t limit) const;

private:
    AppPackage(std::string path, std::unique_ptr<ZipArchive> zip);
    template <typename Buffer> Buffer Read(std::string_view entry, std::uint64_t limit) const;

    std::string m_path;
    std::unique_ptr<ZipArchive> m_zip; // null for a folder
};

} // namespace io
