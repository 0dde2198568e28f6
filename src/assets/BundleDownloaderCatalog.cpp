// The catalog: the bundle record, the list and journal readers, the version and list comparison,
// and the writers of the persisted lists, the journal and the version.
#include "platform/base/Errors.h"
#include "platform/base/StringTools.h"
#include "platform/engine/Log.h"
#include "platform/engine/PersistentNames.h"
#include "platform/io/File.h"
#include "src/assets/BundleDownloader.h"
#include "src/assets/BundleLoader.h"
#include "src/foundation/CultureText.h"
#include "src/foundation/KVMD5.h"

#include <algorithm>
#include <charconv>
#include <fmt/format.h>

namespace Common {
namespace {

// Turns catalog texts into BundleItem records, compares the server's records with the stored ones
// and queues the resulting files on m_catalogWriter. The readers split their text with
// ForEachRecord, MarkBundles then gives the items their State, and BuildListText turns those
// states back into stored flags. m_listCheck ties the stored lists to digests: the check file is
// queued ahead of the lists it describes, and WriteVersion marks it complete after the version.
// Downloads finished between full list writes wait in the journal m_bundleDownloaded, which
// SettleFullListWrite trims once the lists recording them have landed.
constexpr std::int32_t kDefaultLength = 102400;

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// An empty text counts as blank too, because all_of is true for an empty range.
bool IsBlankText(std::string_view text) {
    return std::all_of(text.begin(), text.end(), IsBlank);
}

// Calls fn(fields, count) for every record of a catalog text: records separated by ";", fields
// by ",", empty pieces dropped (so the fields after an empty one move forward), nothing trimmed.
// A piece of white space only (the line break after the last record) is dropped as an empty one
// is, so it never becomes an entry. A record without any field is skipped; fields beyond N are
// ignored.
template <std::size_t N, class Fn> void ForEachRecord(std::string_view content, Fn&& fn) {
    std::size_t start = 0;
    // With <= the loop may run once more on an empty tail after the last ";", which yields no
    // field and so no call. It ends when end is the text's size and start moves one past it.
    while (start <= content.size()) {
        std::size_t end = content.find(';', start);
        if (end == std::string_view::npos)
            end = content.size();
        const std::string_view record = content.substr(start, end - start);
        // Made anew for each record, so fields that are not present are empty views. Callers rely
        // on this when they read f[2] or f[3] without looking at the count.
        std::array<std::string_view, N> fields{};
        std::size_t count = 0;
        std::size_t from = 0;
        while (from <= record.size() && count < N) {
            std::size_t to = record.find(',', from);
            if (to == std::string_view::npos)
                to = record.size();
            // For "a,,b" the empty middle piece is passed over, giving the fields "a" and "b" and
            // a count of 2.
            if (to > from && !IsBlankText(record.substr(from, to - from)))
                fields[count++] = record.substr(from, to - from);
            from = to + 1;
        }
        if (count > 0)
            fn(fields, count);
        start = end + 1;
    }
}

// A 32-bit signed decimal integer with surrounding white space and a leading sign; anything else
// (overflow included) reads 0.
std::int32_t ParseLength(std::string_view text) {
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    // std::from_chars takes a minus sign but no plus sign, so the plus is removed by hand: " +12"
    // reads 12.
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    std::int32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The end check refuses trailing characters: "12x" parses 12 but stops at the "x", so the
    // result is 0.
    if (error != std::errc() || end != text.data() + text.size() || text.empty())
        return 0;
    return value;
}

const char* StateName(std::int32_t state) {
    // Indexed by the numeric value of the state, so the order here must follow BundleState. A
    // value outside 0 to 5 gives nullptr, and BuildListText then prints the number instead.
    static constexpr const char* names[] = {"None",     "Added",    "Removed",
                                            "Modified", "NoChange", "DownloadWhenUse"};
    return state >= 0 && state <= 5 ? names[state] : nullptr;
}

// Room for one entry per record, so that large lists are not rehashed as they are read.
template <class List, class Map> void Reserve(std::string_view content, List& list, Map* map) {
    // An upper bound, not an exact count: "a,b,1;c,d,0;" has two separators and reserves room for
    // three.
    const auto records =
        static_cast<std::size_t>(std::count(content.begin(), content.end(), ';')) + 1;
    list.reserve(records);
    // The map may already hold entries, so the new ones are added to its present size.
    if (map)
        map->reserve(map->size() + records);
}

// The size and MD5 of a text: what the check file keeps of each list.
std::string Digest(std::string_view text) {
    // The result becomes one field of the check file, so it must stay free of "," and ";", which
    // would split it when LoadListCheck reads it back.
    return std::to_string(text.size()) + "-" +
           UnityGMClient::Network::Utility::KVMD5::CalculateMD5(text);
}

} // namespace

// A length of zero or less becomes kDefaultLength, which is how readers without a usable length
// pass 0. Only the exact text "0" sets DownloadWhenUse; the empty text given for journal entries
// leaves it false. State is not set here, so the readers or MarkBundles must do it.
BundleDownloader::BundleItem::BundleItem(std::string name, std::string hash, std::int32_t length,
                                         std::string_view strDownloadType)
    : Name(std::move(name)), Hash(std::move(hash)), Length(length > 0 ? length : kDefaultLength),
      DownloadWhenUse(strDownloadType == "0") {}

// Added and Modified items need a download whatever the style. An item waiting for its first use
// needs one only when the singleton's style asks for everything, so the answer can change with
// m_downloadStyle while State stays the same.
bool BundleDownloader::BundleItem::NeedDownload() const {
    if (State == BundleState::Added || State == BundleState::Modified)
        return true;
    return State == BundleState::DownloadWhenUse &&
           Singleton().m_downloadStyle == DownloadStyle::ForceCheckAndDownloadAll;
}

// Gives one flag per version part, true where the parts differ as text. Server "1.4.7" against
// local "1.4.6" gives false, false, true; a local "1.4" also gives true for the third, since a
// missing part counts as different. Parts after the third are ignored.
std::array<bool, 3> BundleDownloader::CompareVersion(std::string_view netVersion,
                                                     std::string_view localVersion) {
    const auto net = base::SplitNonEmpty(netVersion, '.');
    std::array<bool, 3> result = {true, true, true};
    // Comes before the check of the server version, so without a local version everything is
    // reported as different and even a short server version does not throw.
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

// Reads records of name, hash, length and flag. State is left for MarkBundles to decide, so the
// items are not ready for BuildListText yet.
BundleDownloader::BundleList BundleDownloader::ReadNetListFile(std::string_view content,
                                                               BundleMap* dic) {
    BundleList list;
    Reserve(content, list, dic);
    ForEachRecord<4>(content, [&](const auto& f, std::size_t) {
        auto item = std::make_shared<BundleItem>(std::string(f[0]), std::string(f[1]),
                                                 ParseLength(f[2]), f[3]);
        // Map and list share the same object, so a state set through one is seen through the
        // other. A name listed twice stays twice in the list, while the map keeps the later item.
        if (dic)
            (*dic)[item->Name] = item;
        // The move empties item, so it has to come after the map has taken its share.
        list.push_back(std::move(item));
    });
    return list;
}

// Takes the same four-field layout as the server list but ignores the length, so the items get the
// default one. Flag "1" means the bundle is present and gives NoChange; any other flag gives
// DownloadWhenUse.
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

// Reads stored records of name, hash and flag, and corrects them with the journal. With "a,?,0;"
// stored and the journal naming a with hash h1, the item comes out as NoChange with hash h1. An
// entry with flag "1" is taken as it stands, without a look at the journal.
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
            // The stored hash may be "?" or date from before the download. MarkBundles compares
            // this field with the server's hash, so it has to be the journal's.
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

// Reads back what WriteListFile4DownloadedB wrote. A missing, unreadable or damaged journal gives
// an empty map, so the caller cannot tell these apart from a journal without entries; the log
// names the last two.
BundleDownloader::BundleMap BundleDownloader::ReadDownloadedBundleFile() {
    BundleMap map;
    const std::string path = BundleLoader::GetAssetBundlePersistPath(DownloadedBundlesFile);
    if (!io::File::Exists(path))
        return map;
    std::string text;
    try {
        text = io::File::ReadAllText(path, MaxListBytes);
    } catch (const std::exception& e) {
        engine::Log::Info("Damaged stored file, read as missing: " + DownloadedBundlesFile + ", " +
                          base::ForLog(e.what()));
        return map;
    }
    // A journal cut short names a bundle with a cut hash: the whole journal is not trusted, and
    // its bundles are compared with the server again.
    if (!IsSoundListText(text, 2)) {
        engine::Log::Info("Damaged stored file, read as missing: " + DownloadedBundlesFile);
        return map;
    }
    ForEachRecord<2>(text, [&](const auto& f, std::size_t) {
        auto item = std::make_shared<BundleItem>(std::string(f[0]), std::string(f[1]), 0, "");
        // std::move is only a cast here; the pointer is taken over inside the assignment, after
        // item->Name has been read for the key. A repeated name keeps its last record.
        map[item->Name] = std::move(item);
    });
    return map;
}

// Checks form only, not content: fields is 2 for the journal and 3 for a stored list. An empty
// text is sound, as a list without entries is written that way.
bool BundleDownloader::IsSoundListText(std::string_view text, std::size_t fields) {
    if (text.empty())
        return true;
    // BuildListText and the journal writer end every record with ";", so another last character
    // means the text was cut or changed.
    if (text.back() != ';')
        return false;
    for (char c : text) {
        // The cast matters for names with bytes of 0x80 and above: where char is signed they would
        // be negative and look like control characters.
        if (static_cast<unsigned char>(c) < 0x20 && !IsBlank(c))
            return false;
    }
    bool sound = true;
    // Reading up to four fields makes a surplus one visible. With a limit of three, "a,b,1,x"
    // would count 3 and pass; here it counts 4 and fails.
    ForEachRecord<4>(text, [&](const auto& f, std::size_t count) {
        // The writers give every record all its fields; a list's flag is "0" or "1".
        if (count != fields || (fields == 3 && f[2] != "0" && f[2] != "1"))
            sound = false;
    });
    return sound;
}

// Reads the check file once and keeps it in m_listCheck; later calls return at once, so from then
// on the copy in memory is what counts. Methods that use m_listCheck call this first, otherwise a
// later load would overwrite their changes.
void BundleDownloader::LoadListCheck() {
    if (m_listCheck.loaded)
        return;
    m_listCheck = ListCheck{};
    // Set before the file is touched, so a missing or damaged file is not read again on the next
    // call.
    m_listCheck.loaded = true;
    const std::string path = BundleLoader::GetAssetBundlePersistPath(ListCheckFile);
    if (!io::File::Exists(path))
        return; // a store from before the check file: its lists are trusted as they read
    std::string text;
    std::string why;
    try {
        text = io::File::ReadAllText(path, MaxVersionBytes);
    } catch (const std::exception& e) {
        why = ", " + base::ForLog(e.what());
    }
    ListCheck read;
    read.loaded = true;
    // After a failed read the text is still empty, so known becomes false and the code ends in the
    // damaged branch below.
    read.known = !text.empty() && text.back() == ';';
    bool sawComplete = false;
    // Five fields leave room for a list name and the three digests AcceptListText keeps at most.
    ForEachRecord<5>(text, [&](const auto& f, std::size_t count) {
        if (f[0] == "complete" && count == 2) {
            sawComplete = true;
            read.complete = f[1] == "1";
            return;
        }
        const auto list = std::find(ListFileNames.begin(), ListFileNames.end(), f[0]);
        // One unknown list name, or a name without a digest, makes the whole check file count as
        // damaged.
        if (list == ListFileNames.end() || count < 2) {
            read.known = false;
            return;
        }
        auto& accepted = read.accepted[static_cast<std::size_t>(list - ListFileNames.begin())];
        for (std::size_t k = 1; k < count; ++k)
            accepted.emplace_back(f[k]);
    });
    // The "complete" record is required as well, so a file holding only list records is treated as
    // damaged.
    if (read.known && sawComplete) {
        m_listCheck = std::move(read);
        return;
    }
    // A damaged check file vouches for nothing: the lists are fetched and compared again.
    engine::Log::Info("Damaged stored file, read as missing: " + ListCheckFile + why);
    m_listCheck.complete = false;
}

bool BundleDownloader::StoredListsIncomplete() {
    LoadListCheck();
    return !m_listCheck.complete;
}

// Returns the text if it can be used, otherwise logs it and returns nothing. i is the position in
// ListFileNames and must be below 3. The text must pass the form check and, where digests are
// recorded for this list, match one of them.
std::optional<std::string> BundleDownloader::SoundStoredList(std::size_t i, std::string text) {
    LoadListCheck();
    bool sound = text.size() <= MaxListBytes && IsSoundListText(text, 3);
    // Without a known check file, or without a digest for this list, the form check alone decides.
    if (sound && m_listCheck.known && !m_listCheck.accepted[i].empty()) {
        const auto& accepted = m_listCheck.accepted[i];
        sound = std::find(accepted.begin(), accepted.end(), Digest(text)) != accepted.end();
    }
    if (sound)
        return text;
    engine::Log::Info("Damaged stored file, read as missing: " + ListFileNames[i]);
    return std::nullopt;
}

// Looks at the size on disk, so an oversized list can be turned down before it is loaded. A
// missing file is not too large and gives false.
bool BundleDownloader::StoredListTooLarge(std::size_t i) {
    const std::string path = BundleLoader::GetAssetBundlePersistPath(ListFileNames[i]);
    try {
        if (!io::File::Exists(path) || io::File::Size(path) <= MaxListBytes)
            return false;
    } catch (const std::exception&) {
        return false; // the read says what is wrong
    }
    engine::Log::Info("Damaged stored file, read as missing: " + ListFileNames[i]);
    return true;
}

// A failed load and a damaged text both come back as nullopt; only the log message differs.
std::optional<std::string> BundleDownloader::StoredListRead(std::size_t i,
                                                            const net::UrlLoader& loader) {
    if (!loader.Error().empty()) {
        engine::Log::Info(fmt::format("Get persist list failed: {0}, file: {1}", loader.Error(),
                                      ListFileNames[i]));
        return std::nullopt;
    }
    return SoundStoredList(i, loader.Text());
}

// Must run before ListCheckText, so that the check file already names the digest of the list about
// to be written.
void BundleDownloader::AcceptListText(std::size_t i, std::string_view text) {
    LoadListCheck();
    auto& accepted = m_listCheck.accepted[i];
    // What is on disk until the new text lands stays accepted: a stop in between leaves it.
    std::string digest = Digest(text);
    // Removing an equal digest first avoids duplicates and moves it to the newest place: A, B, C
    // with A accepted again becomes B, C, A.
    std::erase(accepted, digest);
    accepted.push_back(std::move(digest));
    // Drops the oldest: A, B, C followed by D leaves B, C, D.
    if (accepted.size() > 3)
        accepted.erase(accepted.begin(), accepted.end() - 3);
}

// Besides building the text, this updates m_listCheck, so StoredListsIncomplete answers with the
// new value as soon as the write is queued, not when it lands. The text starts with the complete
// record, followed by one record per list with its digests.
std::string BundleDownloader::ListCheckText(bool complete) {
    LoadListCheck();
    m_listCheck.known = true;
    m_listCheck.complete = complete;
    std::string text = complete ? "complete,1;" : "complete,0;";
    for (std::size_t i = 0; i < 3; ++i) {
        // A list without digests gets no record, because LoadListCheck takes a name alone as
        // damage.
        if (m_listCheck.accepted[i].empty())
            continue;
        text += ListFileNames[i];
        for (const std::string& digest : m_listCheck.accepted[i])
            text += "," + digest;
        text += ";";
    }
    return text;
}

// Returns the server's items with their states, followed by stored items the server no longer
// lists, marked Removed. dicBundles is rebuilt from scratch and ends up covering both groups. An
// empty server text throws before dicBundles is touched.
BundleDownloader::BundleList BundleDownloader::MarkBundles(std::string_view netListContent,
                                                           std::string_view persistListContent,
                                                           BundleMap& dicBundles,
                                                           const BundleMap& downloadedBundles) {
    if (netListContent.empty())
        throw engine::ArgumentNullException("netListContent");
    dicBundles = BundleMap();
    BundleList list = ReadNetListFile(netListContent, &dicBundles);
    // With nothing stored, each item is new: it is downloaded now, or on first use if its flag
    // says so.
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
            // A stored "?" lands here as well, as it does not match a real hash. A bundle written
            // as "a,?,0;" and absent from the journal is therefore Modified again at the next
            // comparison, and its download is resumed as pending work.
            item->State =
                item->DownloadWhenUse ? BundleState::DownloadWhenUse : BundleState::Modified;
        } else {
            // With equal hashes, a bundle fetched on use keeps its stored state: NoChange if it
            // was already downloaded, DownloadWhenUse if it is still waiting.
            item->State = item->DownloadWhenUse ? found->second->State : BundleState::NoChange;
        }
    }
    for (const Item& old : persisted) {
        if (dicBundles.find(old->Name) == dicBundles.end()) {
            old->State = BundleState::Removed;
            list.push_back(old);
            // Also keeps a name that is repeated in the stored list from being appended twice.
            dicBundles[old->Name] = old;
        }
    }
    return list;
}

// Writes the layout ReadLocalListFile reads. A throw leaves sb partly filled, so callers must not
// use it then.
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
            // The server's hash is not written until the bundle has arrived. The "?" makes the
            // next comparison find a difference, so an interrupted download is not mistaken for a
            // finished one.
            sb.append(item->Name).append(",?,0;");
            break;
        case BundleState::Removed:
            // No record is written, so the name is gone from the list at the next read.
            break;
        case BundleState::None:
            // None means that no reader or comparison has given the item a state, so there is no
            // flag to write.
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

// Writes one list. A name that is not in ListFileNames skips the check file and is written alone.
// m_sb is scratch space shared with WriteListFile4DownloadedB, so its content lasts only until the
// next writer runs.
CatalogWriter::Ticket BundleDownloader::WriteListFile(const std::string& listFileName,
                                                      const BundleList& items) {
    BuildListText(items, m_sb);
    const auto index = static_cast<std::size_t>(
        std::find(ListFileNames.begin(), ListFileNames.end(), listFileName) -
        ListFileNames.begin());
    std::vector<CatalogWriter::Step> steps;
    if (index < 3) {
        // The check file first: until the version follows, the lists count as unfinished.
        AcceptListText(index, m_sb);
        steps.push_back(
            {BundleLoader::GetAssetBundlePersistPath(ListCheckFile), ListCheckText(false)});
    }
    steps.push_back({BundleLoader::GetAssetBundlePersistPath(listFileName), m_sb});
    // On a fresh install with nothing copied yet the persistent folder may not exist.
    return m_catalogWriter.RunInOrder(std::move(steps), {}, true);
}

// Queues the check file, the loaded lists and the removal of the journal, in that order. Without a
// value for complete, the recorded one is kept, which is why LoadListCheck runs first.
CatalogWriter::Ticket BundleDownloader::WriteAllListFile(std::string failureLog,
                                                         std::optional<bool> complete) {
    SettleFullListWrite();
    LoadListCheck();
    const bool listsComplete = complete.value_or(m_listCheck.complete);
    // Every text is built before anything is queued, so an entry that cannot be written leaves
    // all files (and the journal) as they were. On disk the journal goes only once the three
    // lists are written; a failed list write stops the sequence and keeps the journal file.
    std::array<std::string, 3> texts;
    for (std::size_t i = 0; i < 3; ++i) {
        if (m_bundles[i])
            BuildListText(*m_bundles[i], texts[i]);
    }
    std::vector<CatalogWriter::Step> steps;
    for (std::size_t i = 0; i < 3; ++i) {
        if (m_bundles[i])
            AcceptListText(i, texts[i]);
    }
    // Queued ahead of the lists: it names both earlier and new digests, so after a stop midway old
    // and new list files alike still match.
    steps.push_back(
        {BundleLoader::GetAssetBundlePersistPath(ListCheckFile), ListCheckText(listsComplete)});
    for (std::size_t i = 0; i < 3; ++i) {
        if (!m_bundles[i])
            continue; // a list never loaded keeps its file
        steps.push_back(
            {BundleLoader::GetAssetBundlePersistPath(ListFileNames[i]), std::move(texts[i])});
    }
    // A step without text deletes the file.
    steps.push_back({BundleLoader::GetAssetBundlePersistPath(DownloadedBundlesFile), std::nullopt});
    CatalogWriter::Ticket ticket = m_catalogWriter.RunInOrder(
        std::move(steps), std::move(failureLog), true,
        {"Delete file: " + DownloadedBundlesFile,
         "Write all list file, progress: " + culture::PercentText(m_downloadingProgress)});
    // The journal in memory goes once the lists that record its entries have landed.
    m_fullListWrite = FullListWrite{ticket, m_bundleDownloaded.size()};
    return ticket;
}

// Does not wait: while the write is still running it returns and a later call tries again. After a
// failed write the entries stay in memory, so the next journal or full write includes them.
void BundleDownloader::SettleFullListWrite() {
    if (!m_fullListWrite || !CatalogWriter::IsDone(m_fullListWrite->ticket))
        return;
    if (CatalogWriter::ErrorOf(m_fullListWrite->ticket).empty()) {
        // OnStoredBundleDeleted may have shortened the journal since the count was taken, so the
        // count is capped at the present size.
        const std::size_t recorded =
            std::min(m_fullListWrite->journalled, m_bundleDownloaded.size());
        m_bundleDownloaded.erase(m_bundleDownloaded.begin(),
                                 m_bundleDownloaded.begin() +
                                     static_cast<std::ptrdiff_t>(recorded));
    }
    m_fullListWrite.reset();
}

// Rewrites the whole journal from memory rather than appending to it. With nothing to record it
// queues no write and returns an empty ticket.
CatalogWriter::Ticket BundleDownloader::WriteListFile4DownloadedB(std::string failureLog) {
    SettleFullListWrite();
    if (m_bundleDownloaded.empty())
        return {};
    m_sb.clear();
    for (const Item& item : m_bundleDownloaded)
        m_sb.append(item->Name).append(",").append(item->Hash).append(";");
    return m_catalogWriter.WriteText(BundleLoader::GetAssetBundlePersistPath(DownloadedBundlesFile),
                                     m_sb, false, std::move(failureLog));
}

// The order is version, check file, then deletions. A stop after the version but before the check
// file leaves the lists counted as unfinished, so they are compared again.
CatalogWriter::Ticket BundleDownloader::WriteVersion() {
    std::vector<CatalogWriter::Step> steps;
    steps.push_back({BundleLoader::GetAssetBundlePersistPath(VersionName),
                     m_versionContent.value_or(std::string())});
    steps.push_back({BundleLoader::GetAssetBundlePersistPath(ListCheckFile), ListCheckText(true)});
    // Only now may the files of removed bundles go: until the version is written a server going
    // back to the old one still lists them. A name listed again meanwhile keeps its file.
    for (const std::string& name : m_removedBundles) {
        // Looked up again at this point: only a name that has left the catalog or is still marked
        // Removed loses its file.
        const Item listed = GetBundleObj(name);
        if (!listed || listed->State == BundleState::Removed)
            steps.push_back({BundleLoader::GetAssetBundlePersistPath(name), std::nullopt});
    }
    m_removedBundles.clear();
    return m_catalogWriter.RunInOrder(std::move(steps), {}, true);
}

// Marks the stored lists as finished without writing the version or the lists themselves.
CatalogWriter::Ticket BundleDownloader::WriteListsComplete() {
    return m_catalogWriter.WriteText(BundleLoader::GetAssetBundlePersistPath(ListCheckFile),
                                     ListCheckText(true), true);
}

// Records a finished download, usually by rewriting the small journal, and by a full list write
// once too many entries have gathered. The state is set first so that either route sees the bundle
// as present, and a full write gives it flag "1".
CatalogWriter::Ticket BundleDownloader::BookDownloaded(const Item& item, std::string failureLog) {
    SettleFullListWrite();
    item->State = BundleState::NoChange;
    // Written without a flush of its own: made durable before the journal or lists name it.
    m_catalogWriter.FlushBeforeNextWrite(BundleLoader::GetAssetBundlePersistPath(item->Name));
    m_bundleDownloaded.push_back(item);
    // Entries that a full write on its way records do not count again.
    const std::size_t recorded =
        std::min(m_bundleDownloaded.size(), m_fullListWrite ? m_fullListWrite->journalled : 0);
    // With 60 entries, 50 of them covered by a full write still on its way, only 10 count towards
    // the limit. Without this, each further download would start another full write.
    if (static_cast<std::int64_t>(m_bundleDownloaded.size() - recorded) > CountToWriteAllList)
        return WriteAllListFile(failureLog);
    return WriteListFile4DownloadedB(failureLog);
}

// The path is looked up as a bundle name. Names not in the catalog and items not marked as present
// are ignored, so a repeated call for the same bundle does nothing.
void BundleDownloader::OnStoredBundleDeleted(const std::string& path) {
    const Item item = GetBundleObj(path);
    if (!item || item->State != BundleState::NoChange)
        return;
    // Written "?" / "0": fetched when used now, and compared again at the next start.
    item->State = BundleState::DownloadWhenUse;
    item->Hash = "?";
    // The entry must leave the journal too: ReadLocalListFile would otherwise find it there and
    // turn the bundle back to NoChange at the next start.
    std::erase(m_bundleDownloaded, item);
    WriteAllListFile("Write list file failed, error: ");
}

// The text holds one size per list, in the order of listNeedDownload, and the result is the sum
// for the lists to be fetched. "100;200;300" with true, false, true gives 400.
std::uint64_t BundleDownloader::OnDowloadedListInfo(std::string_view text,
                                                    const std::array<bool, 3>& listNeedDownload) {
    std::vector<std::string_view> entries = base::SplitNonEmpty(text, ';');
    // The line break after the last entry is no entry.
    std::erase_if(entries, IsBlankText);
    if (entries.size() > 3) {
        throw engine::FormatException(ListInfoName + " holds " + std::to_string(entries.size()) +
                                      " entries; there are three lists");
    }
    std::uint64_t total = 0;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const std::int32_t size = ParseLength(entries[i]);
        // A size that cannot be read comes back as 0 and a negative one is skipped, so neither
        // disturbs the unsigned total.
        if (listNeedDownload[i] && size > 0)
            total += static_cast<std::uint64_t>(size);
    }
    return total;
}

// Decides whether a name from a list may be used as a path below the persistent folder. why is set
// only on refusal and keeps its old content otherwise, so it means something only when the result
// is false.
bool BundleDownloader::IsSafeBundleName(std::string_view name, std::string& why) {
    // Has to be the first test, since front() and back() below need at least one character.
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
        // Compares whole path parts, so "ui/../x" is refused while "ui/a..b" passes.
        for (std::string_view part : base::Split(name, '/')) {
            if (part == ".." || part == ".") {
                why = "relative folder step in the name";
                return false;
            }
        }
        // The downloader's own files and those of other parts share the folder.
        const bool reserved =
            name == VersionName || name == ListInfoName || name == DownloadedBundlesFile ||
            name == ListCheckFile || engine::persistent::IsOwnedName(name) ||
            std::find(ListFileNames.begin(), ListFileNames.end(), name) != ListFileNames.end();
        if (!reserved)
            return true;
        why = "name of a file kept by the downloader or another part";
    }
    return false;
}

// Stops at the first refused name and returns a message for it; an empty string means that every
// name was accepted.
std::string BundleDownloader::FindUnsafeName(const BundleList& list, const std::string& listName) {
    std::string why;
    for (const Item& item : list) {
        if (!IsSafeBundleName(item->Name, why)) {
            return "Refused bundle name in " + listName + ": \"" + base::ForLog(item->Name, 256) +
                   "\" (" + why + ")";
        }
    }
    return {};
}

} // namespace Common
