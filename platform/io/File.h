// Whole-file reads and writes and folder operations on the local file system. Used by the file
// store, the downloader's catalog and bundle writers, the launcher and the URL loader. Every
// failure throws engine::IOException whose message names the path.
#pragma once

#include "platform/io/Bytes.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace io {

// Whether an atomic whole-file write flushes its own data to disk before the rename.
enum class Durability {
    // Flushed before the rename: after a power cut the path holds the whole old or new file.
    Flushed,
    // Not flushed (its write-back is only started): a reader or a killed process still sees
    // only whole files, but after a power cut the renamed file may be empty or short until
    // File::FlushFiles has covered it. For many files made durable together before anything
    // records them as present.
    FlushLater,
};

class File {
public:
    // The whole file's content. Throws when the file is missing or unreadable, and for what is no
    // regular file (a FIFO or device is refused at once instead of blocking).
    static Bytes ReadAllBytes(const std::string& path);
    static std::string ReadAllText(const std::string& path);
    // The same for a small file that may come from outside: one larger than maxBytes throws
    // instead of being read.
    static std::string ReadAllText(const std::string& path, std::size_t maxBytes);
    static Bytes ReadAllBytes(const std::string& path, std::size_t maxBytes);

    // Creates or truncates the file and writes all bytes. The folder must exist; what stands at
    // the path must be a regular file, if anything (a FIFO or device throws, without blocking).
    static void WriteAllBytes(const std::string& path, std::span<const std::uint8_t> bytes);
    static void WriteAllText(const std::string& path, std::string_view text);

    // Replaces the file as a whole: the bytes go to a temporary file in the same folder, which
    // is flushed to disk and renamed over the path. A reader (or a crash at any point) sees the
    // whole earlier file or the whole new one, never a mixture or an empty file. The folder must
    // exist; on failure the temporary file is removed and the old file stays.
    static void WriteAllBytesAtomic(const std::string& path, std::span<const std::uint8_t> bytes);
    static void WriteAllTextAtomic(const std::string& path, std::string_view text);
    // The same with the flush chosen by the caller.
    static void WriteAllBytesAtomic(const std::string& path, std::span<const std::uint8_t> bytes,
                                    Durability durability);

    // Flushes the data of the files and the names in their folders to disk, so that files
    // written with Durability::FlushLater survive a power cut. A file no longer there is skipped
    // (nothing of it is left to keep). Throws for any other failure.
    static void FlushFiles(std::span<const std::string> paths);

    // True only for an existing regular file (a folder of that name does not count).
    static bool Exists(const std::string& path) noexcept;

    // Removes the file; a missing file is not an error, a folder of that name is.
    static void Delete(const std::string& path);

    // Size in bytes of an existing regular file.
    static std::uint64_t Size(const std::string& path);
};

class Directory {
public:
    static bool Exists(const std::string& path) noexcept;

    // Creates the folder and any missing parents; an existing folder is fine.
    static void Create(const std::string& path);

    // Removes the folder with everything in it. A missing folder is an error, as is a file.
    static void DeleteRecursive(const std::string& path);

    // Removes an empty folder.
    static void Delete(const std::string& path);
};

// The folder part of a path ("a/b/c.txt" -> "a/b", "c.txt" -> ""), for creating the folder
// that will hold a file.
std::string ParentFolder(std::string_view path);

} // namespace io
