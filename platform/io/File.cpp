/*
 * Reads, writes, flushes and deletes whole files and folders through system calls, and apart from
 * the Exists checks turns failures into engine::IOException with the path in the message. The
 * public readers go through ReadAll, the writers through WriteAll, which truncates in place, or
 * WriteAllAtomic, which fills a temporary file and renames it. The order write, flush, close,
 * rename in WriteAllAtomic keeps a half-written file from appearing at the path. Calls share no
 * state but the file system itself, so an answer about a path holds only for the moment it was
 * taken.
 */
#include "platform/io/File.h"

#include "platform/base/Errors.h"
#include "platform/io/DescriptorIo.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <set>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace io {
namespace {

// The error comes by value, so errno is read at the call, before building the message can change
// it.
[[noreturn]] void Fail(const char* what, const std::string& path, int error) {
    throw engine::IOException(std::string(what) + " '" + path + "': " + std::strerror(error));
}

[[noreturn]] void Fail(const char* what, const std::string& path, const std::error_code& error) {
    throw engine::IOException(std::string(what) + " '" + path + "': " + error.message());
}

// Closes the descriptor on every path out of a read or write.
class Fd {
public:
    explicit Fd(int fd) : m_fd(fd) {}
    ~Fd() {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int Get() const { return m_fd; }
    // Closes now so that a failing close (a deferred write error) is reported.
    int Close() {
        // The descriptor is given up even when close fails. Without the -1 the destructor would
        // close the same number again, which by then may be another thread's file.
        int rc = ::close(m_fd);
        m_fd = -1;
        return rc;
    }

private:
    int m_fd;
};

template <typename Buffer>
Buffer ReadAll(const std::string& path, std::size_t maxBytes = static_cast<std::size_t>(-1)) {
    // O_NONBLOCK keeps the open of a FIFO from waiting for a writer, so that RequireRegular gets
    // the chance to refuse it.
    Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (fd.Get() < 0)
        Fail("Cannot open file", path, errno);
    struct stat st {};
    detail::RequireRegular(fd.Get(), "Cannot read file", path, st);
    auto tooLarge = [&] {
        throw engine::IOException("Cannot read file '" + path + "': larger than the " +
                                  std::to_string(maxBytes) + " bytes expected");
    };
    // The size is checked before anything is read, and the bytes received are checked again
    // afterwards. With maxBytes 100, a file of 130 bytes is refused here, while one of 60 bytes
    // that yields 130 passes here and is refused below. The default maxBytes is the largest
    // size_t, so then neither check fires.
    if (static_cast<std::uint64_t>(st.st_size) > maxBytes)
        tooLarge();
    Buffer out;
    const int error = detail::ReadToEnd(
        fd.Get(), static_cast<std::size_t>(st.st_size > 0 ? st.st_size : 0), false, out);
    if (error != 0)
        Fail("Cannot read file", path, error);
    if (out.size() > maxBytes)
        tooLarge(); // it grew while it was read
    return out;
}

void WriteAll(const std::string& path, const void* data, std::size_t size) {
    // O_TRUNC empties the file at the open, before any byte is written, so a later failure leaves
    // it short with the earlier content gone. Callers who need the old file kept use the atomic
    // writers.
    Fd fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NONBLOCK, 0644));
    if (fd.Get() < 0)
        Fail("Cannot open file for writing", path, errno);
    struct stat st {};
    detail::RequireRegular(fd.Get(), "Cannot write file", path, st);
    if (const int error = detail::WriteFully(fd.Get(), data, size, false); error != 0)
        Fail("Cannot write file", path, error);
    if (fd.Close() != 0)
        Fail("Cannot write file", path, errno);
}

void WriteAllAtomic(const std::string& path, const void* data, std::size_t size,
                    Durability durability) {
    // mkstemp's name is unique in the folder, so concurrent atomic writes of one path never share
    // a temporary file; the last rename wins with a whole file.
    std::string temp = path + ".tmpXXXXXX";
    // mkostemp writes the chosen name into temp, which the later unlink and rename rely on. The
    // name lies beside the target because rename cannot move a file to another file system.
    Fd fd(::mkostemp(temp.data(), O_CLOEXEC));
    if (fd.Get() < 0)
        Fail("Cannot open file for writing", path, errno);
    // errno arrives as an argument, so the close and unlink cannot overwrite the cause. Close
    // leaves -1 behind, so the destructor has nothing to do when Fail throws.
    auto failWith = [&](int error) {
        fd.Close();
        ::unlink(temp.c_str());
        Fail("Cannot write file", path, error);
    };
    // mkostemp creates the file for its owner only. Unlike the mode given to open, the one given
    // to fchmod is not reduced by the umask, so the result is exactly 0644.
    if (::fchmod(fd.Get(), 0644) != 0)
        failWith(errno);
    if (const int error = detail::WriteFully(fd.Get(), data, size, false); error != 0)
        failWith(error);
    // The flush has to come before the rename, otherwise the new name could reach the disk ahead
    // of the data it stands for.
    if (durability == Durability::Flushed) {
        if (::fdatasync(fd.Get()) != 0)
            failWith(errno);
    } else {
        // Only a hint that makes the later flush cheap; its failure changes nothing.
        (void)::sync_file_range(fd.Get(), 0, 0, SYNC_FILE_RANGE_WRITE);
    }
    if (fd.Close() != 0) {
        // The descriptor is already given up here, so failWith, which closes it, no longer fits.
        // errno is saved before unlink can change it.
        const int error = errno;
        ::unlink(temp.c_str());
        Fail("Cannot write file", path, error);
    }
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        const int error = errno;
        ::unlink(temp.c_str());
        Fail("Cannot write file", path, error);
    }
}

} // namespace

Bytes File::ReadAllBytes(const std::string& path) {
    return ReadAll<Bytes>(path);
}

std::string File::ReadAllText(const std::string& path) {
    return ReadAll<std::string>(path);
}

std::string File::ReadAllText(const std::string& path, std::size_t maxBytes) {
    return ReadAll<std::string>(path, maxBytes);
}

Bytes File::ReadAllBytes(const std::string& path, std::size_t maxBytes) {
    return ReadAll<Bytes>(path, maxBytes);
}

void File::WriteAllBytes(const std::string& path, std::span<const std::uint8_t> bytes) {
    WriteAll(path, bytes.data(), bytes.size());
}

void File::WriteAllText(const std::string& path, std::string_view text) {
    WriteAll(path, text.data(), text.size());
}

void File::WriteAllBytesAtomic(const std::string& path, std::span<const std::uint8_t> bytes) {
    WriteAllAtomic(path, bytes.data(), bytes.size(), Durability::Flushed);
}

void File::WriteAllTextAtomic(const std::string& path, std::string_view text) {
    WriteAllAtomic(path, text.data(), text.size(), Durability::Flushed);
}

void File::WriteAllBytesAtomic(const std::string& path, std::span<const std::uint8_t> bytes,
                               Durability durability) {
    WriteAllAtomic(path, bytes.data(), bytes.size(), durability);
}

void File::FlushFiles(std::span<const std::string> paths) {
    // The write-back of every file was started when it was written, so these mostly wait for
    // one journal commit that covers them all rather than one each.
    std::set<std::string> folders;
    for (const std::string& path : paths) {
        // fdatasync covers the file, not just what one descriptor wrote, so a read-only open is
        // enough to flush data written earlier through another.
        Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
        if (fd.Get() < 0) {
            if (errno == ENOENT)
                continue;
            Fail("Cannot flush file", path, errno);
        }
        if (::fdatasync(fd.Get()) != 0)
            Fail("Cannot flush file", path, errno);
        const std::string folder = ParentFolder(path);
        // The set keeps each folder once: "a/x", "a/y" and "b" give "a" and ".". An empty parent
        // means the current folder, which open needs spelled out.
        folders.insert(folder.empty() ? "." : folder);
    }
    // Syncing a folder is what makes a new or renamed entry in it durable, so it follows once the
    // data of the files is on disk.
    for (const std::string& folder : folders) {
        Fd fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        // fsync runs only when the open worked, so errno belongs to whichever of the two failed.
        if (fd.Get() < 0 || ::fsync(fd.Get()) != 0)
            Fail("Cannot flush folder", folder, errno);
    }
}

bool File::Exists(const std::string& path) noexcept {
    struct stat st {};
    // stat follows links, so a link to a regular file counts and a dangling one does not.
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

void File::Delete(const std::string& path) {
    struct stat st {};
    // lstat looks at a link itself, so a link to a folder passes the folder test below and unlink
    // removes just the link.
    if (::lstat(path.c_str(), &st) != 0) {
        if (errno == ENOENT)
            return;
        Fail("Cannot delete file", path, errno);
    }
    if (S_ISDIR(st.st_mode))
        Fail("Cannot delete file", path, EISDIR);
    // Someone else may remove the file after the lstat. ENOENT then means the goal is already
    // reached.
    if (::unlink(path.c_str()) != 0 && errno != ENOENT)
        Fail("Cannot delete file", path, errno);
}

std::uint64_t File::Size(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        Fail("Cannot find file", path, errno);
    if (!S_ISREG(st.st_mode))
        Fail("Cannot find file", path, EISDIR);
    return static_cast<std::uint64_t>(st.st_size);
}

bool Directory::Exists(const std::string& path) noexcept {
    struct stat st {};
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

void Directory::Create(const std::string& path) {
    if (path.empty())
        throw engine::IOException("Cannot create folder '': empty path");
    std::error_code ec;
    std::filesystem::create_directories(path, ec);
    if (ec)
        Fail("Cannot create folder", path, ec);
    // A last look, so that a normal return means a folder, and not some other kind of entry, was
    // found at the path.
    if (!Exists(path))
        Fail("Cannot create folder", path, EEXIST);
}

void Directory::DeleteRecursive(const std::string& path) {
    struct stat st {};
    // Seen through lstat, a link to a folder is no folder and ends in ENOTDIR, so the tree behind
    // it is not touched.
    if (::lstat(path.c_str(), &st) != 0)
        Fail("Cannot delete folder", path, errno);
    if (!S_ISDIR(st.st_mode))
        Fail("Cannot delete folder", path, ENOTDIR);
    // remove_all does not follow symbolic links inside the tree, so a link to a folder
    // elsewhere is removed as a link and its target is left alone.
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
    if (ec)
        Fail("Cannot delete folder", path, ec);
}

void Directory::Delete(const std::string& path) {
    // rmdir refuses a folder that still has entries, so no content is lost through this call.
    if (::rmdir(path.c_str()) != 0)
        Fail("Cannot delete folder", path, errno);
}

std::string ParentFolder(std::string_view path) {
    auto slash = path.find_last_of('/');
    if (slash == std::string_view::npos)
        return {};
    // The root is kept: "/a.txt" gives "/", not "", which would read as having no folder part. A
    // trailing slash just falls off, so "a/b/" gives "a/b".
    if (slash == 0)
        return "/";
    return std::string(path.substr(0, slash));
}

} // namespace io
