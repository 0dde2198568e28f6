// Whole reads and writes: the loops behind File's whole-file reads and writes, the I/O pool's
// jobs and the zip archive's entry reads, and the check that a path opened for them is a regular
// file. Internal to platform/io.
#pragma once

#include "platform/base/Errors.h"

#include <cerrno>
#include <cstddef>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

namespace io::detail {

// Only regular files are read or written in place: opening a FIFO (or a device) that someone put
// at a data path would block for ever or read without end. Opened with O_NONBLOCK, such a path
// returns at once and is turned away here; for regular files the flag changes nothing. Throws
// engine::IOException "<what> '<path>': <reason>"; st receives the descriptor's status.
inline void RequireRegular(int fd, const char* what, const std::string& path, struct stat& st) {
    const auto fail = [&](const char* reason) {
        throw engine::IOException(std::string(what) + " '" + path + "': " + reason);
    };
    if (::fstat(fd, &st) != 0)
        fail(std::strerror(errno));
    if (S_ISDIR(st.st_mode))
        fail(std::strerror(EISDIR));
    if (!S_ISREG(st.st_mode))
        fail("not a regular file");
}

// The loop behind every whole read (files, descriptors, archive entries): fills out (Bytes or
// std::string) with what readSome(target, room, offset) gives, offset being the count read so
// far, until it gives 0 (the end) or a negative count (a failure: false, out left partly filled).
// sizeHint is the size expected; it is a hint only, as the source may hold more or less.
template <typename Buffer, typename ReadSome>
bool ReadWhole(Buffer& out, std::size_t sizeHint, ReadSome&& readSome) {
    out.resize(sizeHint);
    std::size_t used = 0;
    char probe[4096];
    for (;;) {
        // Once the expected size is in, read into a small probe so that a source of exactly the
        // stated size does not double the buffer just to see its end.
        const bool full = used == out.size();
        char* target = full ? probe : reinterpret_cast<char*>(out.data()) + used;
        const std::size_t room = full ? sizeof probe : out.size() - used;
        const auto n = readSome(target, room, used);
        if (n < 0) {
            out.resize(used);
            return false;
        }
        if (n == 0)
            break;
        if (full)
            out.insert(out.end(), probe, probe + n);
        used += static_cast<std::size_t>(n);
    }
    out.resize(used);
    return true;
}

// Fills out with everything read from fd, starting at offset 0 when positional (pread, leaving
// the descriptor's offset alone) or at the current offset otherwise. sizeHint is the size the
// file is expected to have; gives 0, or the errno of the failing read (out is then left partly
// filled).
template <typename Buffer>
int ReadToEnd(int fd, std::size_t sizeHint, bool positional, Buffer& out) {
    int error = 0;
    ReadWhole(out, sizeHint, [&](char* target, std::size_t room, std::size_t offset) {
        for (;;) {
            const ssize_t n = positional ? ::pread(fd, target, room, static_cast<off_t>(offset))
                                         : ::read(fd, target, room);
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0)
                error = errno;
            return n;
        }
    });
    return error;
}

// Writes all size bytes to fd, from offset 0 when positional (pwrite) or at the current offset
// otherwise, retrying short writes; gives 0, or the errno of the failing write.
inline int WriteFully(int fd, const void* data, std::size_t size, bool positional) {
    const char* bytes = static_cast<const char*>(data);
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = positional
                              ? ::pwrite(fd, bytes + done, size - done, static_cast<off_t>(done))
                              : ::write(fd, bytes + done, size - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        done += static_cast<std::size_t>(n);
    }
    return 0;
}

} // namespace io::detail
