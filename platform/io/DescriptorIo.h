// Whole reads and writes on an open descriptor: the loops behind File's whole-file reads and
// writes and the I/O pool's jobs. Internal to platform/io.
#pragma once

#include <cerrno>
#include <cstddef>
#include <sys/types.h>
#include <unistd.h>

namespace io::detail {

// Fills out (Bytes or std::string) with everything read from fd, starting at offset 0 when
// positional (pread, leaving the descriptor's offset alone) or at the current offset otherwise.
// sizeHint is the size the file is expected to have; gives 0, or the errno of the failing read
// (out is then left partly filled).
template <typename Buffer>
int ReadToEnd(int fd, std::size_t sizeHint, bool positional, Buffer& out) {
    // The size is a hint only: the file may grow or shrink while it is read.
    out.resize(sizeHint);
    std::size_t used = 0;
    char probe[4096];
    for (;;) {
        // Once the expected size is in, read into a small probe so that a file of exactly the
        // stated size does not double the buffer just to see its end.
        const bool full = used == out.size();
        char* target = full ? probe : reinterpret_cast<char*>(out.data()) + used;
        const std::size_t room = full ? sizeof probe : out.size() - used;
        const ssize_t n = positional ? ::pread(fd, target, room, static_cast<off_t>(used))
                                     : ::read(fd, target, room);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        if (n == 0)
            break;
        if (full)
            out.insert(out.end(), probe, probe + n);
        used += static_cast<std::size_t>(n);
    }
    out.resize(used);
    return 0;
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
