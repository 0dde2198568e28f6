#include "platform/io/AppPackage.h"

#include "platform/engine/Errors.h"
#include "platform/io/File.h"
#include "platform/io/PackageUrl.h"

#include <algorithm>
#include <filesystem>
#include <sys/stat.h>
#include <zip.h>

namespace io {
namespace {

[[noreturn]] void Fail(const std::string& what, const std::string& path, const std::string& why) {
    throw engine::IOException(what + " '" + path + "': " + why);
}

std::string EntryNotFound(const std::string& package, std::string_view entry) {
    return "Cannot find entry '" + std::string(entry) + "' in package '" + package + "'";
}

} // namespace

AppPackage::AppPackage(std::string path, zip* archive)
    : m_path(std::move(path)), m_archive(archive) {}

AppPackage::~AppPackage() {
    if (m_archive)
        zip_discard(m_archive);
}

std::shared_ptr<AppPackage> AppPackage::Open(const std::string& path) {
    if (Directory::Exists(path))
        return std::shared_ptr<AppPackage>(new AppPackage(path, nullptr));
    int error = 0;
    zip* archive = zip_open(path.c_str(), ZIP_RDONLY, &error);
    if (!archive) {
        zip_error_t ze;
        zip_error_init_with_code(&ze, error);
        std::string why = zip_error_strerror(&ze);
        zip_error_fini(&ze);
        Fail("Cannot open package", path, why);
    }
    std::shared_ptr<AppPackage> package(new AppPackage(path, archive));
    zip_int64_t count = zip_get_num_entries(archive, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        const char* name = zip_get_name(archive, static_cast<zip_uint64_t>(i), ZIP_FL_ENC_RAW);
        if (!name)
            continue;
        std::string_view view(name);
        if (view.empty() || view.back() == '/' || !IsSafeStoredName(view))
            continue;
        if (package->m_index.emplace(view, static_cast<std::uint64_t>(i)).second)
            package->m_order.emplace_back(view);
    }
    return package;
}

std::shared_ptr<AppPackage> AppPackage::Shared(const std::string& path) {
    struct Cached {
        std::shared_ptr<AppPackage> package;
        std::int64_t size = 0;
        std::int64_t mtimeNs = 0;
    };
    static std::mutex mutex;
    static std::unordered_map<std::string, Cached> cache;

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
    if (m_archive)
        return m_order;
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
    if (m_archive)
        return m_index.count(*name) != 0;
    return File::Exists(m_path + "/" + *name);
}

template <typename Buffer> Buffer AppPackage::Read(std::string_view entry) const {
    auto name = NormalizeEntryName(entry);
    if (!name)
        Fail("Cannot read entry", std::string(entry), "unsafe entry name");
    if (!m_archive) {
        std::string path = m_path + "/" + *name;
        if (!File::Exists(path))
            throw engine::IOException(EntryNotFound(m_path, entry));
        if constexpr (std::is_same_v<Buffer, std::string>)
            return File::ReadAllText(path);
        else
            return File::ReadAllBytes(path);
    }
    auto it = m_index.find(*name);
    if (it == m_index.end())
        throw engine::IOException(EntryNotFound(m_path, entry));

    std::lock_guard lock(m_mutex);
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat_index(m_archive, it->second, 0, &st) != 0)
        Fail("Cannot read entry '" + *name + "' in package", m_path, zip_strerror(m_archive));
    zip_file_t* file = zip_fopen_index(m_archive, it->second, 0);
    if (!file)
        Fail("Cannot read entry '" + *name + "' in package", m_path, zip_strerror(m_archive));
    Buffer out;
    out.resize((st.valid & ZIP_STAT_SIZE) ? static_cast<std::size_t>(st.size) : 0);
    std::size_t used = 0;
    char probe[4096];
    for (;;) {
        bool full = used == out.size();
        char* target = full ? probe : reinterpret_cast<char*>(out.data()) + used;
        std::size_t room = full ? sizeof probe : out.size() - used;
        zip_int64_t n = zip_fread(file, target, room);
        if (n < 0) {
            std::string why = zip_file_strerror(file);
            zip_fclose(file);
            Fail("Cannot read entry '" + *name + "' in package", m_path, why);
        }
        if (n == 0)
            break;
        if (full)
            out.insert(out.end(), probe, probe + n);
        used += static_cast<std::size_t>(n);
    }
    // Closing reports a checksum mismatch of a damaged entry.
    int rc = zip_fclose(file);
    if (rc != 0) {
        zip_error_t ze;
        zip_error_init_with_code(&ze, rc);
        std::string why = zip_error_strerror(&ze);
        zip_error_fini(&ze);
        Fail("Cannot read entry '" + *name + "' in package", m_path, why);
    }
    out.resize(used);
    return out;
}

Bytes AppPackage::ReadBytes(std::string_view entry) const {
    return Read<Bytes>(entry);
}

std::string AppPackage::ReadText(std::string_view entry) const {
    return Read<std::string>(entry);
}

} // namespace io
