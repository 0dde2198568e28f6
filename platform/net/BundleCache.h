// The versioned cache of downloaded asset bundles: a folder under the persistent data folder in
// which each bundle URL keeps the bytes of one version. Bundle requests made with a version are
// answered from it when it holds that URL at that version, and store what they download there.
// The launcher drops a bundle that failed its verification, so that the next attempt fetches it
// again. Names on disk are digests of the URL: nothing a server sends becomes a path.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace net {

class BundleCache {
public:
    // A cache kept in `folder` (made when something is first stored).
    explicit BundleCache(std::string folder);
    // "<persistent data folder>/BundleCache", for the folder set at the time of the call.
    static BundleCache Default();

    const std::string& Folder() const noexcept { return m_folder; }

    // The file that holds url at version, when the cache has it.
    std::optional<std::string> Find(std::string_view url, std::uint32_t version) const;
    bool IsCached(std::string_view url, std::uint32_t version) const {
        return Find(url, version).has_value();
    }
    // Versions held for url, ascending (normally at most one).
    std::vector<std::uint32_t> Versions(std::string_view url) const;

    // Keeps bytes as url at version and forgets the url's other versions. The bytes go to a
    // temporary file beside the final one and are renamed into place, so a reader never sees a
    // partly written bundle. Returns the file's path; throws engine::IOException naming it.
    std::string Store(std::string_view url, std::uint32_t version,
                      std::span<const std::uint8_t> bytes) const;

    // Forgets every version of url; true when there was one.
    bool Drop(std::string_view url) const;

private:
    std::string UrlFolder(std::string_view url) const;

    std::string m_folder;
};

} // namespace net
