// The catalog: the bundle record, the list and journal readers, the version and list comparison,
// and the writers of the persisted lists, the journal and the version.
#include "platform/base/Errors.h"
#include "platform/base/StringTools.h"
#include "platform/engine/Log.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/io/File.h"
#include "src/assets/BundleDownloader.h"
#include "src/assets/BundleLoader.h"
#include "src/foundation/CultureText.h"

#include <algorithm>
#include <charconv>

namespace Common {
namespace {

constexpr std::int32_t kDefaultLength = 102400;

// Calls fn(fields, count) for every record of a catalog text: records separated by ";", fields
// by ",", empty pieces dropped (so the fields after an empty one move forward), nothing trimmed.
// A record without any field is skipped; fields beyond N are ignored.
template <std::size_t N, class Fn> void ForEachRecord(std::string_view content, Fn&& fn) {
    std::size_t start = 0;
    while (start <= content.size()) {
        std::size_t end = content.find(';', start);
        if (end == std::string_view::npos)
            end = content.size();
        const std::string_view record = content.substr(start, end - start);
        std::array<std::string_view, N> fields{};
        std::size_t count = 0;
        std::size_t from = 0;
        while (from <= record.size() && count < N) {
            std::size_t to = record.find(',', from);
            if (to == std::string_view::npos)
                to = record.size();
            if (to > from)
                fields[count++] = record.substr(from, to - from);
            from = to + 1;
        }
        if (count > 0)
            fn(fields, count);
        start = end + 1;
    }
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// A 32-bit signed decimal integer with surrounding white space and a leading sign; anything else
// (overflow included) reads 0.
std::int32_t ParseLength(std::string_view text) {
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    std::int32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || text.empty())
        return 0;
    return value;
}

const char* StateName(std::int32_t state) {
    static constexpr const char* names[] = {"None",     "Added",    "Removed",
                                            "Modified", "NoChange", "DownloadWhenUse"};
    return state >= 0 && state <= 5 ? names[state] : nullptr;
}

// Room for one entry per record, so that large lists are not rehashed as they are read.
template <class List, class Map> void Reserve(std::string_view content, List& list, Map* map) {
    const auto records =
        static_cast<std::size_t>(std::count(content.begin(), content.end(), ';')) + 1;
    list.reserve(records);
    if (map)
        map->reserve(map->size() + records);
}

std::string ReadTextOrEmpty(const std::string& path) {
    return io::File::Exists(path) ? io::File::ReadAllText(path) : std::string();
}

} // namespace

BundleDownloader::BundleItem::BundleItem(std::string name, std::string hash, std::int32_t length,
                                         std::string_view strDownloadType)
    : Name(std::move(name)), Hash(std::move(hash)), Length(length > 0 ? length : kDefaultLength),
      DownloadWhenUse(strDownloadType == "0") {}

bool BundleDownloader::BundleItem::NeedDownload() const {
    if (State == BundleState::Added || State == BundleState::Modified)
        return true;
    return State == BundleState::DownloadWhenUse &&
           Singleton().m_downloadStyle == DownloadStyle::ForceCheckAndDownloadAll;
}

std::array<bool, 3> BundleDownloader::CompareVersion(std::string_view netVersion,
                                                     std::string_view localVersion) {
    const auto net = base::SplitNonEmpty(netVersion, '.');
    std::array<bool, 3> result = {true, true, true};
    if (localVersion.empty())
        return result;
    if (net.size() < 3) {
        throw engine::ArgumentException("The server version has fewer than three parts: \"" +
                                            std::string(netVersion) + "\"",
                                        "netVersion");
    }
    const auto local = base::SplitNonEmpty(localVersion, '.');
    for (std::size_t i = 0; i < 3; ++i)
        result[i] = i >= local.size() || net[i] != local[i];
    return result;
}

BundleDownloader::BundleList BundleDownloader::ReadNetListFile(std::string_view content,
                                                               BundleMap* dic) {
    BundleList list;
    Reserve(content, list, dic);
    ForEachRecord<4>(content, [&](const auto& f, std::size_t) {
        auto item = std::make_shared<BundleItem>(std::string(f[0]), std::string(f[1]),
                                                 ParseLength(f[2]), f[3]);
        if (dic)
            (*dic)[item->Name] = item;
        list.push_back(std::move(item));
    });
    return list;
}

BundleDownloader::BundleList BundleDownloader::ReadStreamAssetListFile(std::string_view content,
                                                                       BundleMap* dic) {
    BundleList list;
    ForEachRecord<4>(content, [&](const auto& f, std::size_t) {
        auto item = std::make_shared<BundleItem>(std::string(f[0]), std::string(f[1]), 0, f[3]);
        item->State = f[3] == "1" ? BundleState::NoChange : BundleState::DownloadWhenUse;
        if (dic)
            (*dic)[item->Name] = item;
        list.push_back(std::move(item));
    });
    return list;
}

BundleDownloader::BundleList BundleDownloader::ReadLocalListFile(std::string_view content,
                                                                 BundleMap* dic,
                                                                 const BundleMap& dicDownloadedB) {
    BundleList list;
    Reserve(content, list, dic);
    ForEachRecord<3>(content, [&](const auto& f, std::size_t) {
        auto item = std::make_shared<BundleItem>(std::string(f[0]), std::string(f[1]), 0, f[2]);
        if (f[2] == "1") {
            item->State = BundleState::NoChange;
        } else if (auto journalled = dicDownloadedB.find(item->Name);
                   journalled != dicDownloadedB.end()) {
            item->State = BundleState::NoChange;
            item->Hash = journalled->second->Hash;
        } else {
            item->State = BundleState::DownloadWhenUse;
        }
        if (dic)
            (*dic)[item->Name] = item;
        list.push_back(std::move(item));
    });
    return list;
}

BundleDownloader::BundleMap BundleDownloader::ReadDownloadedBundleFile() {
    BundleMap map;
    const std::string text =
        ReadTextOrEmpty(BundleLoader::GetAssetBundlePersistPath(DownloadedBundlesFile));
    ForEachRecord<2>(text, [&](const auto& f, std::size_t) {
        auto item = std::make_shared<BundleItem>(std::string(f[0]), std::string(f[1]), 0, "");
        map[item->Name] = std::move(item);
    });
    return map;
}

BundleDownloader::BundleList BundleDownloader::MarkBundles(std::string_view netListContent,
                                                           std::string_view persistListContent,
                                                           BundleMap& dicBundles,
                                                           const BundleMap& downloadedBundles) {
    if (netListContent.empty())
        throw engine::ArgumentNullException("netListContent");
    dicBundles = BundleMap();
    BundleList list = ReadNetListFile(netListContent, &dicBundles);
    if (persistListContent.empty()) {
        for (const Item& item : list)
            item->State = item->DownloadWhenUse ? BundleState::DownloadWhenUse : BundleState::Added;
        return list;
    }
    BundleMap persistMap;
    const BundleList persisted =
        ReadLocalListFile(persistListContent, &persistMap, downloadedBundles);
    for (const Item& item : list) {
        const auto found = persistMap.find(item->Name);
        if (found == persistMap.end()) {
            item->State = item->DownloadWhenUse ? BundleState::DownloadWhenUse : BundleState::Added;
        } else if (found->second->Hash != item->Hash) {
            item->State =
                item->DownloadWhenUse ? BundleState::DownloadWhenUse : BundleState::Modified;
        } else {
            item->State = item->DownloadWhenUse ? found->second->State : BundleState::NoChange;
        }
    }
    for (const Item& old : persisted) {
        if (dicBundles.find(old->Name) == dicBundles.end()) {
            old->State = BundleState::Removed;
            list.push_back(old);
            dicBundles[old->Name] = old;
        }
    }
    return list;
}

void BundleDownloader::BuildListText(const BundleList& items, std::string& sb) {
    sb.clear();
    for (const Item& item : items) {
        switch (item->State) {
        case BundleState::NoChange:
            sb.append(item->Name).append(",").append(item->Hash).append(",1;");
            break;
        case BundleState::DownloadWhenUse:
            sb.append(item->Name).append(",").append(item->Hash).append(",0;");
            break;
        case BundleState::Added:
        case BundleState::Modified:
            sb.append(item->Name).append(",?,0;");
            break;
        case BundleState::Removed:
            break;
        case BundleState::None:
            throw engine::InvalidOperationException(
                "Unexptected bundle state, bundle: " + item->Name + ", state: None");
        default: {
            const auto value = static_cast<std::int32_t>(item->State);
            const char* name = StateName(value);
            throw engine::InvalidOperationException(
                "Unknown state: " + (name ? std::string(name) : std::to_string(value)));
        }
        }
    }
}

CatalogWriter::Ticket BundleDownloader::WriteListFile(const std::string& listFileName,
                                                      const BundleList& items) {
    BuildListText(items, m_sb);
    // On a fresh install with nothing copied yet the persistent folder may not exist.
    return m_catalogWriter.WriteText(BundleLoader::GetAssetBundlePersistPath(listFileName), m_sb,
                                     true);
}

CatalogWriter::Ticket BundleDownloader::WriteAllListFile(std::string failureLog) {
    // Every text is built before anything is queued, so an entry that cannot be written leaves
    // all files (and the journal) as they were. On disk the journal goes only once the three
    // lists are written; a failed list write stops the sequence and keeps the journal file.
    std::vector<CatalogWriter::Step> steps;
    for (std::size_t i = 0; i < 3; ++i) {
        if (!m_bundles[i])
            continue; // a list never loaded keeps its file
        BuildListText(*m_bundles[i], m_sb);
        steps.push_back({BundleLoader::GetAssetBundlePersistPath(ListFileNames[i]), m_sb});
    }
    steps.push_back({BundleLoader::GetAssetBundlePersistPath(DownloadedBundlesFile), std::nullopt});
    CatalogWriter::Ticket ticket =
        m_catalogWriter.RunInOrder(std::move(steps), std::move(failureLog), true);
    engine::Log::Info("Delete file: " + DownloadedBundlesFile);
    m_bundleDownloaded.clear();
    engine::Log::Info("Write all list file, progress: " +
                      culture::PercentText(m_downloadingProgress));
    return ticket;
}

CatalogWriter::Ticket BundleDownloader::WriteListFile4DownloadedB(std::string failureLog) {
    if (m_bundleDownloaded.empty())
        return {};
    m_sb.clear();
    for (const Item& item : m_bundleDownloaded)
        m_sb.append(item->Name).append(",").append(item->Hash).append(";");
    return m_catalogWriter.WriteText(BundleLoader::GetAssetBundlePersistPath(DownloadedBundlesFile),
                                     m_sb, false, std::move(failureLog));
}

CatalogWriter::Ticket BundleDownloader::WriteVersion() {
    return m_catalogWriter.WriteText(BundleLoader::GetAssetBundlePersistPath(VersionName),
                                     m_versionContent.value_or(std::string()), true);
}

CatalogWriter::Ticket BundleDownloader::BookDownloaded(const Item& item, std::string failureLog) {
    item->State = BundleState::NoChange;
    m_bundleDownloaded.push_back(item);
    if (static_cast<std::int64_t>(m_bundleDownloaded.size()) > CountToWriteAllList)
        return WriteAllListFile(failureLog);
    return WriteListFile4DownloadedB(failureLog);
}

std::uint64_t BundleDownloader::OnDowloadedListInfo(std::string_view text,
                                                    const std::array<bool, 3>& listNeedDownload) {
    const auto entries = base::SplitNonEmpty(text, ';');
    if (entries.size() > 3) {
        throw engine::FormatException(ListInfoName + " holds " + std::to_string(entries.size()) +
                                      " entries; there are three lists");
    }
    std::uint64_t total = 0;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const std::int32_t size = ParseLength(entries[i]);
        if (listNeedDownload[i] && size > 0)
            total += static_cast<std::uint64_t>(size);
    }
    return total;
}

bool BundleDownloader::IsSafeBundleName(std::string_view name, std::string& why) {
    if (name.empty()) {
        why = "empty name";
    } else if (name.find('\0') != std::string_view::npos) {
        why = "NUL in the name";
    } else if (name.find('\\') != std::string_view::npos) {
        why = "backslash in the name";
    } else if (name.front() == '/') {
        why = "absolute path";
    } else if (name.find(':') != std::string_view::npos) {
        why = "drive or scheme in the name";
    } else if (name.back() == '/') {
        why = "names a folder";
    } else {
        for (std::string_view part : base::Split(name, '/')) {
            if (part == ".." || part == ".") {
                why = "relative folder step in the name";
                return false;
            }
        }
        // The downloader's own files and the preference store share the folder.
        const bool reserved =
            name == VersionName || name == ListInfoName || name == DownloadedBundlesFile ||
            name == engine::PreferenceStore::kFileName ||
            std::find(ListFileNames.begin(), ListFileNames.end(), name) != ListFileNames.end();
        if (!reserved)
            return true;
        why = "name of a catalog file";
    }
    return false;
}

std::string BundleDownloader::FindUnsafeName(const BundleList& list, const std::string& listName) {
    std::string why;
    for (const Item& item : list) {
        if (!IsSafeBundleName(item->Name, why)) {
            std::string shown;
            for (char c : item->Name)
                shown += static_cast<unsigned char>(c) < 0x20 ? '?' : c;
            return "Refused bundle name in " + listName + ": \"" + shown + "\" (" + why + ")";
        }
    }
    return {};
}

} // namespace Common
