// A read-only zip archive, opened from a file or from bytes in memory. The application package
// and asset bundles read their entries through it. Only file entries with safe names (see
// IsSafeStoredName) are visible. Reads are safe from any thread and run in parallel: each read
// borrows a reader of its own (a libzip handle onto the same bytes or the same open file),
// opened on first need and kept for the next read.
#pragma once

#include "platform/io/Bytes.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

struct zip;
struct zip_source;

namespace io {

class ZipArchive {
public:
    // Both throw engine::IOException "Cannot open <kind> '<label>': <why>" when the data is not
    // a zip archive or is damaged; `kind` names what the archive is to its user ("package",
    // "asset bundle"), `label` which one (for a file, its path). Only a regular file opens (a FIFO
    // or a folder fails at once, without blocking).
    static std::unique_ptr<ZipArchive> OpenFile(const std::string& path,
                                                std::string_view kind = "archive");
    static std::unique_ptr<ZipArchive> OpenMemory(Bytes bytes, std::string label,
                                                  std::string_view kind = "archive");

    ~ZipArchive();
    ZipArchive(const ZipArchive&) = delete;
    ZipArchive& operator=(const ZipArchive&) = delete;

    const std::string& Label() const noexcept { return m_label; }

    // The safe file entries as stored, in archive order (a repeated name: its first entry).
    const std::vector<std::string>& Entries() const noexcept { return m_order; }
    // Index into Entries() of the entry stored under exactly this name.
    std::optional<std::size_t> Find(std::string_view name) const;

    // The whole entry. Throws engine::IOException "Cannot read entry '<name>' in <kind>
    // '<label>': <why>" for damaged data (a checksum mismatch included).
    Bytes ReadBytes(std::size_t index) const;
    std::string ReadText(std::size_t index) const;
    // The uncompressed size the archive records for the entry.
    std::uint64_t EntrySize(std::size_t index) const;

    // Inflates the entry piece by piece into `sink`, never holding more than one piece, and
    // stops as soon as more than `limit` bytes come out, or more than the archive records for
    // the entry, whatever the archive claims: both throw engine::IOException "Cannot read entry
    // '<name>' in <kind> '<label>': ...", as damaged data does. Outside archives must not make
    // their reader inflate without bound.
    using ChunkSink = std::function<void(std::span<const std::uint8_t>)>;
    void ReadChunks(std::size_t index, std::uint64_t limit, const ChunkSink& sink) const;
    // The whole entry, read with the same bounds.
    Bytes ReadBytes(std::size_t index, std::uint64_t limit) const;

private:
    class Lease;
    static constexpr std::uint64_t kUnknownSize = ~std::uint64_t{0};

    ZipArchive(std::string label, std::string kind, Bytes owned, int fd, std::uint64_t fileSize);
    // Opens one more libzip handle onto the archive's data; throws engine::IOException.
    zip* OpenReader() const;
    void Index(zip* archive);
    template <typename Buffer> Buffer Read(std::size_t index) const;

    Bytes m_owned; // the bytes a memory archive reads; they must outlive its readers
    int m_fd = -1; // a file archive's open file, read by position (shared by its readers)
    std::uint64_t m_fileSize = 0;
    std::string m_label;
    std::string m_kind;
    std::vector<std::string> m_order;     // safe names, archive order
    std::vector<std::uint64_t> m_indices; // libzip index of each of m_order
    std::vector<std::uint64_t> m_sizes;   // recorded size of each of m_order (or kUnknownSize)
    std::unordered_map<std::string, std::size_t> m_index; // name -> position in m_order
    // Readers not in use. A libzip handle serves one thread at a time; the lock guards only
    // this list, never a read.
    mutable std::mutex m_mutex;
    mutable std::vector<zip*> m_idle;
};

} // namespace io
