#include "platform/io/ZipArchive.h"

#include "platform/base/Errors.h"
#include "platform/io/DescriptorIo.h"
#include "platform/io/PackageUrl.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

namespace io {
namespace {

std::string ErrorText(int code) {
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    std::string text = zip_error_strerror(&error);
    zip_error_fini(&error);
    return text;
}

// A libzip source that reads an open file by position, so that any number of handles (each
// with a source of its own) can read one file at once without sharing a file offset.
struct FileSource {
    FileSource(int file, std::uint64_t bytes) noexcept : fd(file), size(bytes) {
        zip_error_init(&error);
    }
    int fd;
    std::uint64_t size;
    std::uint64_t offset = 0;
    zip_error_t error;
};

zip_int64_t ReadFileSource(void* state, void* data, zip_uint64_t length, zip_source_cmd_t cmd) {
    auto& source = *static_cast<FileSource*>(state);
    switch (cmd) {
    case ZIP_SOURCE_OPEN:
        source.offset = 0;
        return 0;
    case ZIP_SOURCE_READ: {
        const std::uint64_t left = source.size - std::min(source.offset, source.size);
        const std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(length, left));
        ssize_t n;
        do {
            n = ::pread(source.fd, data, want, static_cast<off_t>(source.offset));
        } while (n < 0 && errno == EINTR);
        if (n < 0) {
            zip_error_set(&source.error, ZIP_ER_READ, errno);
            return -1;
        }
        source.offset += static_cast<std::uint64_t>(n);
        return n;
    }
    case ZIP_SOURCE_CLOSE:
        return 0;
    case ZIP_SOURCE_STAT: {
        auto* st = ZIP_SOURCE_GET_ARGS(zip_stat_t, data, length, &source.error);
        if (st == nullptr)
            return -1;
        zip_stat_init(st);
        st->size = source.size;
        st->valid |= ZIP_STAT_SIZE;
        return sizeof(zip_stat_t);
    }
    case ZIP_SOURCE_SEEK: {
        const zip_int64_t offset =
            zip_source_seek_compute_offset(source.offset, source.size, data, length, &source.error);
        if (offset < 0)
            return -1;
        source.offset = static_cast<std::uint64_t>(offset);
        return 0;
    }
    case ZIP_SOURCE_TELL:
        return static_cast<zip_int64_t>(source.offset);
    case ZIP_SOURCE_ERROR:
        return zip_error_to_data(&source.error, data, length);
    case ZIP_SOURCE_FREE:
        zip_error_fini(&source.error);
        delete &source;
        return 0;
    case ZIP_SOURCE_SUPPORTS:
        return zip_source_make_command_bitmap(
            ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE, ZIP_SOURCE_STAT, ZIP_SOURCE_ERROR,
            ZIP_SOURCE_FREE, ZIP_SOURCE_SEEK, ZIP_SOURCE_TELL, ZIP_SOURCE_SUPPORTS, -1);
    default:
        zip_error_set(&source.error, ZIP_ER_OPNOTSUPP, 0);
        return -1;
    }
}

} // namespace

// A reader borrowed for one read, given back (for the next read) when the read ends.
class ZipArchive::Lease {
public:
    explicit Lease(const ZipArchive& owner) : m_owner(owner) {
        {
            std::lock_guard lock(owner.m_mutex);
            if (!owner.m_idle.empty()) {
                m_reader = owner.m_idle.back();
                owner.m_idle.pop_back();
                return;
            }
        }
        m_reader = owner.OpenReader(); // outside the lock: it reads the directory
    }
    ~Lease() {
        std::lock_guard lock(m_owner.m_mutex);
        try {
            m_owner.m_idle.push_back(m_reader);
        } catch (...) {
            zip_discard(m_reader); // out of memory: the next read opens a new one
        }
    }
    Lease(const Lease&) = delete;
    Lease& operator=(const Lease&) = delete;
    zip* Get() const noexcept { return m_reader; }

private:
    const ZipArchive& m_owner;
    zip* m_reader;
};

ZipArchive::ZipArchive(std::string label, std::string kind, Bytes owned, int fd,
                       std::uint64_t fileSize)
    : m_owned(std::move(owned)), m_fd(fd), m_fileSize(fileSize), m_label(std::move(label)),
      m_kind(std::move(kind)) {}

ZipArchive::~ZipArchive() {
    for (zip* reader : m_idle)
        zip_discard(reader);
    if (m_fd >= 0)
        ::close(m_fd);
}

zip* ZipArchive::OpenReader() const {
    auto fail = [&](zip_error_t& error) {
        std::string why = zip_error_strerror(&error);
        zip_error_fini(&error);
        throw engine::IOException("Cannot open " + m_kind + " '" + m_label + "': " + why);
    };
    // Reading a directory converts the entries' times through the C library's time-zone state,
    // guarded by a lock inside the C library that ThreadSanitizer cannot see. Readers open one
    // at a time (which costs nothing: a reader opens only when all of an archive's are busy),
    // so that the tsan runs stay free of that false report.
    static std::mutex s_openLock;
    std::lock_guard openLock(s_openLock);
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source;
    if (m_fd >= 0) {
        auto* state = new FileSource(m_fd, m_fileSize);
        source = zip_source_function_create(&ReadFileSource, state, &error);
        if (!source) {
            zip_error_fini(&state->error);
            delete state;
        }
    } else {
        // The source reads the archive's own bytes, which never move while it lives.
        source = zip_source_buffer_create(m_owned.data(), m_owned.size(), 0, &error);
    }
    if (!source)
        fail(error);
    zip* archive = zip_open_from_source(source, ZIP_RDONLY, &error);
    if (!archive) {
        // Ownership of the source passes to the archive only on success.
        zip_source_free(source);
        fail(error);
    }
    zip_error_fini(&error);
    return archive;
}

std::unique_ptr<ZipArchive> ZipArchive::OpenFile(const std::string& path, std::string_view kind) {
    auto fail = [&](const std::string& why) {
        throw engine::IOException("Cannot open " + std::string(kind) + " '" + path + "': " + why);
    };
    // Without blocking: a FIFO at the path must not hang the caller; only regular files open.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        fail(std::strerror(errno));
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        const int code = errno;
        ::close(fd);
        fail(std::strerror(code));
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        fail(S_ISDIR(st.st_mode) ? std::strerror(EISDIR) : "not a regular file");
    }
    std::unique_ptr<ZipArchive> result(
        new ZipArchive(path, std::string(kind), {}, fd, static_cast<std::uint64_t>(st.st_size)));
    Lease lease(*result);
    result->Index(lease.Get());
    return result;
}

std::unique_ptr<ZipArchive> ZipArchive::OpenMemory(Bytes bytes, std::string label,
                                                   std::string_view kind) {
    if (bytes.empty())
        throw engine::IOException("Cannot open " + std::string(kind) + " '" + label + "': no data");
    std::unique_ptr<ZipArchive> result(
        new ZipArchive(std::move(label), std::string(kind), std::move(bytes), -1, 0));
    Lease lease(*result);
    result->Index(lease.Get());
    return result;
}

void ZipArchive::Index(zip* archive) {
    const zip_int64_t count = zip_get_num_entries(archive, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        const auto at = static_cast<zip_uint64_t>(i);
        const char* name = zip_get_name(archive, at, ZIP_FL_ENC_RAW);
        if (!name)
            continue;
        std::string_view view(name);
        if (view.empty() || view.back() == '/' || !IsSafeStoredName(view))
            continue;
        if (m_index.emplace(view, m_order.size()).second) {
            zip_stat_t st;
            zip_stat_init(&st);
            const bool sized =
                zip_stat_index(archive, at, 0, &st) == 0 && (st.valid & ZIP_STAT_SIZE) != 0;
            m_order.emplace_back(view);
            m_indices.push_back(at);
            m_sizes.push_back(sized ? st.size : kUnknownSize);
        }
    }
}

std::optional<std::size_t> ZipArchive::Find(std::string_view name) const {
    auto it = m_index.find(std::string(name));
    if (it == m_index.end())
        return std::nullopt;
    return it->second;
}

std::uint64_t ZipArchive::EntrySize(std::size_t index) const {
    const std::uint64_t size = m_sizes.at(index);
    return size == kUnknownSize ? 0 : size;
}

template <typename Buffer> Buffer ZipArchive::Read(std::size_t index) const {
    const std::string& name = m_order.at(index);
    auto fail = [&](const std::string& why) {
        throw engine::IOException("Cannot read entry '" + name + "' in " + m_kind + " '" + m_label +
                                  "': " + why);
    };
    Lease lease(*this);
    zip* archive = lease.Get();
    zip_file_t* file = zip_fopen_index(archive, m_indices[index], 0);
    if (!file)
        fail(zip_strerror(archive));
    // The recorded size is a hint only: a damaged directory must not make us trust it blindly.
    constexpr std::uint64_t kMaxHint = 256ull * 1024 * 1024;
    Buffer out;
    const bool read = detail::ReadWhole(
        out, m_sizes[index] <= kMaxHint ? static_cast<std::size_t>(m_sizes[index]) : 0,
        [file](char* target, std::size_t room, std::size_t) {
            return zip_fread(file, target, room);
        });
    if (!read) {
        std::string why = zip_file_strerror(file);
        zip_fclose(file);
        fail(why);
    }
    // Closing reports a checksum mismatch of a damaged entry.
    if (const int rc = zip_fclose(file); rc != 0)
        fail(ErrorText(rc));
    return out;
}

Bytes ZipArchive::ReadBytes(std::size_t index) const {
    return Read<Bytes>(index);
}

std::string ZipArchive::ReadText(std::size_t index) const {
    return Read<std::string>(index);
}

void ZipArchive::ReadChunks(std::size_t index, std::uint64_t limit, const ChunkSink& sink) const {
    const std::string& name = m_order.at(index);
    auto fail = [&](const std::string& why) {
        throw engine::IOException("Cannot read entry '" + name + "' in " + m_kind + " '" + m_label +
                                  "': " + why);
    };
    const std::uint64_t recorded = m_sizes[index];
    if (recorded != kUnknownSize && recorded > limit)
        fail("it inflates to " + std::to_string(recorded) + " bytes, more than the " +
             std::to_string(limit) + " allowed");
    Lease lease(*this);
    zip* archive = lease.Get();
    zip_file_t* file = zip_fopen_index(archive, m_indices[index], 0);
    if (!file)
        fail(zip_strerror(archive));
    // Closes the entry on every way out, the sink's own errors included.
    std::unique_ptr<zip_file_t, int (*)(zip_file_t*)> open(file, &zip_fclose);
    std::uint8_t piece[64 * 1024];
    std::uint64_t total = 0;
    for (;;) {
        const zip_int64_t n = zip_fread(file, piece, sizeof piece);
        if (n < 0)
            fail(zip_file_strerror(file));
        if (n == 0)
            break;
        total += static_cast<std::uint64_t>(n);
        if (total > limit)
            fail("it inflates to more than the " + std::to_string(limit) + " bytes allowed");
        if (total > recorded)
            fail("it inflates to more than the " + std::to_string(recorded) +
                 " bytes the archive records");
        sink({piece, static_cast<std::size_t>(n)});
    }
    // Closing reports a checksum mismatch of a damaged entry.
    if (const int rc = zip_fclose(open.release()); rc != 0)
        fail(ErrorText(rc));
}

Bytes ZipArchive::ReadBytes(std::size_t index, std::uint64_t limit) const {
    Bytes out;
    ReadChunks(index, limit, [&out](std::span<const std::uint8_t> piece) {
        out.insert(out.end(), piece.begin(), piece.end());
    });
    return out;
}

} // namespace io
