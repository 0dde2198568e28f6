#include "platform/io/AppPackage.h"

#include "platform/base/Errors.h"
#include "platform/io/File.h"
#include "platform/io/PackageUrl.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <mutex>
#include <sys/stat.h>
#include <unordered_map>

namespace io {
namespace {

constexpr std::uint64_t kNoLimit = std::numeric_limits<std::uint64_t>::max();

[[noreturn]] void Fail(const std::string& what, const std::string& path, const std::string& why) {
    throw engine::IOException(what + " '" + path + "': " + why);
}

std::string EntryNotFound(const std::string& package, std::string_view entry) {
    return "Cannot find entry '" + std::string(entry) + "' in package '" + package + "'";
}

} // namespace

AppPackage::AppPackage(std::string path, std::unique_ptr<ZipArchive> zip)
    : m_path(std::move(path)), m_zip(std::move(zip)) {}

AppPackage::~AppPackage() = default;

std::shared_ptr<AppPackage> AppPackage::Open(const std::string& path) {
    if (Directory::Exists(path))
        return std::shared_ptr<AppPackage>(new AppPackage(path, nullptr));
    return std::shared_ptr<AppPackage>(new AppPackage(path, ZipArchive::OpenFile(path, "package")));
}

std::shared_ptr<AppPackage> AppPackage::Shared(const std::string& path) {
    struct Cached {
        std::shared_ptr<AppPackage> package;
        std::int64_t size = 0;
        std::int64_t mtimeNs = 0;
    };
    // Never destroyed: I/O pool threads may still read packages while the process exits, after
    // function-local statics made later than the pool are gone.
    static std::mutex& mutex = *new std::mutex;
    static auto& cache = *new std::unordered_map<std::string, Cached>;

    struct stat st {};
    std::int64_t size = -1, mtime = -1;
    if (::stat(path.c_str(), &st) == 0) {
        size = st.st_size;
        mtime = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    }
    std::lock_guard lock(mutex);
    auto it = cache.find(path);
    if (it != cache.end() && it->second.size == size && it->second.mtimeNs == mtime)
        return it->second.package;
    auto package = Open(path);
    cache[path] = Cached{package, size, mtime};
    return package;
}

std::vector<std::string> AppPackage::Entries() const {
    if (m_zip)
        return m_zip->Entries();
    std::vector<std::string> names;
    std::error_code ec;
    std::filesystem::recursive_directory_iterator it(m_path, ec), end;
    for (; !ec && it != end; it.increment(ec)) {
        if (!it->is_regular_file(ec))
            continue;
        auto relative = std::filesystem::relative(it->path(), m_path, ec).generic_string();
        if (!ec && IsSafeStoredName(relative))
            names.push_back(std::move(relative));
    }
    if (ec)
        Fail("Cannot list package", m_path, ec.message());
    std::sort(names.begin(), names.end());
    return names;
}

bool AppPackage::Contains(std::string_view entry) const {
    auto name = NormalizeEntryName(entry);
    if (!name)
        return false;
    if (m_zip)
        return m_zip->Find(*name).has_value();
    return File::Exists(m_path + "/" + *name);
}

template <typename Buffer>
Buffer AppPackage::Read(std::string_view entry, std::uint64_t limit) const {
    auto name = NormalizeEntryName(entry);
    if (!name)
        Fail("Cannot read entry", std::string(entry), "unsafe entry name");
    if (!m_zip) {
        std::string path = m_path + "/" + *name;
        if (!File::Exists(path))
            throw engine::IOException(EntryNotFound(m_path, entry));
        const auto bound = static_cast<std::size_t>(
            std::min<std::uint64_t>(limit, std::numeric_limits<std::size_t>::max()));
        if constexpr (std::is_same_v<Buffer, std::string>)
            return File::ReadAllText(path, bound);
        else
            return File::ReadAllBytes(path, bound);
    }
    auto index = m_zip->Find(*name);
    if (!index)
        throw engine::IOException(EntryNotFound(m_path, entry));
    if constexpr (std::is_same_v<Buffer, std::string>)
        return m_zip->ReadText(*index); // text reads are not bounded
    else
        return limit == kNoLimit ? m_zip->ReadBytes(*index) : m_zip->ReadBytes(*index, limit);
}

Bytes AppPackage::ReadBytes(std::string_view entry) const {
    return Read<Bytes>(entry, kNoLimit);
}

std::string AppPackage::ReadText(std::string_view entry) const {
    return Read<std::string>(entry, kNoLimit);
}

Bytes AppPackage::ReadBytes(std::string_view entry, std::uint64_t limit) const {
    return Read<Bytes>(entry, limit);
}

} // namespace io
