#include "platform/net/BundleCache.h"

#include "platform/base/Errors.h"
#include "platform/base/StringTools.h"
#include "platform/engine/Application.h"
#include "platform/engine/PersistentNames.h"
#include "platform/io/File.h"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <filesystem>
#include <openssl/evp.h>
#include <system_error>
#include <unistd.h>

namespace net {
namespace {

constexpr std::string_view kSuffix = ".bundle";

// SHA-256 of the URL in lower-case hex: a fixed-size, file-system-safe name for any URL.
std::string Digest(std::string_view text) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_Digest(text.data(), text.size(), digest, &length, EVP_sha256(), nullptr) != 1)
        throw engine::InvalidOperationException("SHA-256 is not available");
    return base::ToHex(std::span<const std::uint8_t>(digest, length));
}

// "<version>.bundle" -> version.
std::optional<std::uint32_t> VersionOf(std::string_view fileName) {
    if (fileName.size() <= kSuffix.size() || !fileName.ends_with(kSuffix))
        return std::nullopt;
    std::string_view digits = fileName.substr(0, fileName.size() - kSuffix.size());
    std::uint32_t version = 0;
    auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), version);
    if (error != std::errc() || end != digits.data() + digits.size())
        return std::nullopt;
    return version;
}

std::string FileName(std::uint32_t version) {
    return std::to_string(version) + std::string(kSuffix);
}

} // namespace

BundleCache::BundleCache(std::string folder) : m_folder(std::move(folder)) {}

BundleCache BundleCache::Default() {
    return BundleCache(engine::Application::PersistentDataPath() + "/" +
                       std::string(engine::persistent::kBundleCacheFolder));
}

std::string BundleCache::UrlFolder(std::string_view url) const {
    return m_folder + "/" + Digest(url);
}

std::optional<std::string> BundleCache::Find(std::string_view url, std::uint32_t version) const {
    std::string path = UrlFolder(url) + "/" + FileName(version);
    if (!io::File::Exists(path))
        return std::nullopt;
    return path;
}

std::vector<std::uint32_t> BundleCache::Versions(std::string_view url) const {
    std::vector<std::uint32_t> versions;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(UrlFolder(url), ec)) {
        std::error_code kind;
        if (!entry.is_regular_file(kind))
            continue;
        if (auto version = VersionOf(entry.path().filename().string()))
            versions.push_back(*version);
    }
    std::sort(versions.begin(), versions.end());
    return versions;
}

std::string BundleCache::Store(std::string_view url, std::uint32_t version,
                               std::span<const std::uint8_t> bytes) const {
    const std::string folder = UrlFolder(url);
    const std::string path = folder + "/" + FileName(version);
    io::Directory::Create(folder);
    // Unique per process and per store, so concurrent stores of one URL never share a file.
    static std::atomic<std::uint64_t> counter{0};
    const std::string temp = folder + "/." + FileName(version) + "." + std::to_string(::getpid()) +
                             "." + std::to_string(counter.fetch_add(1)) + ".tmp";
    try {
        io::File::WriteAllBytes(temp, bytes);
    } catch (...) {
        std::error_code ignored;
        std::filesystem::remove(temp, ignored);
        throw;
    }
    std::error_code ec;
    std::filesystem::rename(temp, path, ec);
    if (ec) {
        std::error_code ignored;
        std::filesystem::remove(temp, ignored);
        throw engine::IOException("Cannot store cached bundle '" + path + "': " + ec.message());
    }
    // A later version replaces the earlier ones.
    for (std::uint32_t other : Versions(url)) {
        if (other != version)
            std::filesystem::remove(folder + "/" + FileName(other), ec);
    }
    return path;
}

bool BundleCache::Drop(std::string_view url) const {
    const std::string folder = UrlFolder(url);
    if (!io::Directory::Exists(folder))
        return false;
    const bool held = !Versions(url).empty();
    io::Directory::DeleteRecursive(folder);
    return held;
}

} // namespace net
