#include "platform/io/ZipArchive.h"

#include "platform/base/Errors.h"
#include "platform/io/PackageUrl.h"

#include <limits>
#include <memory>
#include <type_traits>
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

} // namespace

ZipArchive::ZipArchive(zip* archive, std::string label, std::string kind, Bytes owned)
    : m_archive(archive), m_owned(std::move(owned)), m_label(std::move(label)),
      m_kind(std::move(kind)) {}

ZipArchive::~ZipArchive() {
    zip_discard(m_archive);
}

std::unique_ptr<ZipArchive> ZipArchive::OpenFile(const std::string& path, std::string_view kind) {
    int error = 0;
    zip* archive = zip_open(path.c_str(), ZIP_RDONLY, &error);
    if (!archive)
        throw engine::IOException("Cannot open " + std::string(kind) + " '" + path +
                                  "': " + ErrorText(error));
    return Adopt(archive, path, std::string(kind), {});
}

std::unique_ptr<ZipArchive> ZipArchive::OpenMemory(Bytes bytes, std::string label,
                                                   std::string_view kind) {
    auto fail = [&](const std::string& why) {
        throw engine::IOException("Cannot open " + std::string(kind) + " '" + label + "': " + why);
    };
    if (bytes.empty())
        fail("no data");
    zip_error_t error;
    zip_error_init(&error);
    // The source reads the vector's buffer, which moves (unchanged) into the archive object.
    zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
    if (!source) {
        std::string why = zip_error_strerror(&error);
        zip_error_fini(&error);
        fail(why);
    }
    zip* archive = zip_open_from_source(source, ZIP_RDONLY, &error);
    if (!archive) {
        // Ownership of the source passes to the archive only on success.
        zip_source_free(source);
        std::string why = zip_error_strerror(&error);
        zip_error_fini(&error);
        fail(why);
    }
    zip_error_fini(&error);
    return Adopt(archive, std::move(label), std::string(kind), std::move(bytes));
}

std::unique_ptr<ZipArchive> ZipArchive::Adopt(zip* archive, std::string label, std::string kind,
                                              Bytes owned) {
    std::unique_ptr<ZipArchive> result(
        new ZipArchive(archive, std::move(label), std::move(kind), std::move(owned)));
    const zip_int64_t count = zip_get_num_entries(archive, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        const char* name = zip_get_name(archive, static_cast<zip_uint64_t>(i), ZIP_FL_ENC_RAW);
        if (!name)
            continue;
        std::string_view view(name);
        if (view.empty() || view.back() == '/' || !IsSafeStoredName(view))
            continue;
        if (result->m_index.emplace(view, result->m_order.size()).second) {
            result->m_order.emplace_back(view);
            result->m_indices.push_back(static_cast<std::uint64_t>(i));
        }
    }
    return result;
}

std::optional<std::size_t> ZipArchive::Find(std::string_view name) const {
    auto it = m_index.find(std::string(name));
    if (it == m_index.end())
        return std::nullopt;
    return it->second;
}

std::uint64_t ZipArchive::EntrySize(std::size_t index) const {
    std::lock_guard lock(m_mutex);
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat_index(m_archive, m_indices.at(index), 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE))
        return 0;
    return st.size;
}

template <typename Buffer> Buffer ZipArchive::Read(std::size_t index) const {
    const std::string& name = m_order.at(index);
    auto fail = [&](const std::string& why) {
        throw engine::IOException("Cannot read entry '" + name + "' in " + m_kind + " '" + m_label +
                                  "': " + why);
    };
    std::lock_guard lock(m_mutex);
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat_index(m_archive, m_indices[index], 0, &st) != 0)
        fail(zip_strerror(m_archive));
    zip_file_t* file = zip_fopen_index(m_archive, m_indices[index], 0);
    if (!file)
        fail(zip_strerror(m_archive));
    Buffer out;
    // The recorded size is a hint only: a damaged directory must not make us trust it blindly.
    constexpr std::uint64_t kMaxHint = 256ull * 1024 * 1024;
    out.resize((st.valid & ZIP_STAT_SIZE) && st.size <= kMaxHint ? static_cast<std::size_t>(st.size)
                                                                 : 0);
    std::size_t used = 0;
    char probe[4096];
    for (;;) {
        const bool full = used == out.size();
        char* target = full ? probe : reinterpret_cast<char*>(out.data()) + used;
        const std::size_t room = full ? sizeof probe : out.size() - used;
        const zip_int64_t n = zip_fread(file, target, room);
        if (n < 0) {
            std::string why = zip_file_strerror(file);
            zip_fclose(file);
            fail(why);
        }
        if (n == 0)
            break;
        if (full)
            out.insert(out.end(), probe, probe + n);
        used += static_cast<std::size_t>(n);
    }
    // Closing reports a checksum mismatch of a damaged entry.
    if (const int rc = zip_fclose(file); rc != 0)
        fail(ErrorText(rc));
    out.resize(used);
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
    std::lock_guard lock(m_mutex);
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat_index(m_archive, m_indices[index], 0, &st) != 0)
        fail(zip_strerror(m_archive));
    const std::uint64_t recorded =
        (st.valid & ZIP_STAT_SIZE) ? st.size : std::numeric_limits<std::uint64_t>::max();
    if (recorded != std::numeric_limits<std::uint64_t>::max() && recorded > limit)
        fail("it inflates to " + std::to_string(recorded) + " bytes, more than the " +
             std::to_string(limit) + " allowed");
    zip_file_t* file = zip_fopen_index(m_archive, m_indices[index], 0);
    if (!file)
        fail(zip_strerror(m_archive));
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
