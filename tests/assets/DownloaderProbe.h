// The tests' way into the downloader's private catalog operations and state, and a fresh
// downloader for each test (the singleton is rebuilt in place; no task may run at that moment).
#pragma once

#include "platform/io/File.h"
#include "src/assets/BundleDownloader.h"

#include <chrono>
#include <new>
#include <string>
#include <thread>

namespace Common {

struct BundleDownloaderProbe {
    using D = BundleDownloader;
    using Item = D::Item;
    using BundleList = D::BundleList;
    using BundleMap = D::BundleMap;
    using BundleState = D::BundleState;

    static D& Get() { return D::Singleton(); }
    static void Reset() {
        D& d = D::Singleton();
        WaitForWrites();
        d.~BundleDownloader();
        ::new (static_cast<void*>(&d)) D();
    }
    // Waits (a few seconds at most) until every queued catalog write has reached the disk.
    static void WaitForWrites() {
        for (int i = 0; i < 5000 && !Get().m_catalogWriter.Idle(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }

    static Item MakeItem(std::string name, std::string hash, BundleState state,
                         std::int32_t length = 0, std::string_view type = "1") {
        auto item = std::make_shared<D::BundleItem>(std::move(name), std::move(hash), length, type);
        item->State = state;
        return item;
    }

    static std::array<bool, 3> CompareVersion(std::string_view net, std::string_view local) {
        return D::CompareVersion(net, local);
    }
    static BundleList ReadNet(std::string_view text, BundleMap* map = nullptr) {
        return D::ReadNetListFile(text, map);
    }
    static BundleList ReadStream(std::string_view text) {
        return D::ReadStreamAssetListFile(text, nullptr);
    }
    static BundleList ReadLocal(std::string_view text, const BundleMap& journal) {
        return D::ReadLocalListFile(text, nullptr, journal);
    }
    static BundleMap ReadJournal() { return D::ReadDownloadedBundleFile(); }
    static BundleList Mark(std::string_view net, std::string_view persisted, BundleMap& map,
                           const BundleMap& journal) {
        return D::MarkBundles(net, persisted, map, journal);
    }
    static std::string ListText(const BundleList& items) {
        std::string text;
        D::BuildListText(items, text);
        return text;
    }
    static std::uint64_t ListInfo(std::string_view text, std::array<bool, 3> flags) {
        return D::OnDowloadedListInfo(text, flags);
    }
    static std::string BundleCheck(const io::Bytes& bytes) {
        return D::BundleContentError(bytes, "bundle");
    }
    static bool IsSafe(std::string_view name) {
        std::string why;
        return D::IsSafeBundleName(name, why);
    }

    // Catalog state.
    static void SetList(std::size_t i, BundleList list) {
        BundleMap map;
        for (const Item& item : list)
            map[item->Name] = item;
        Get().m_bundles[i] = std::move(list);
        Get().m_dicBundles[i] = std::move(map);
    }
    // The journal in memory, once the full list writes that landed have been taken into account.
    static std::size_t JournalSize() {
        Get().SettleFullListWrite();
        return Get().m_bundleDownloaded.size();
    }
    static void Book(const Item& item) { Get().BookDownloaded(item, {}); }
    static void WriteJournal() { Get().WriteListFile4DownloadedB(); }
    static CatalogWriter::Ticket WriteAllLists() { return Get().WriteAllListFile(); }
    static void SetStyle(D::DownloadStyle style) { Get().m_downloadStyle = style; }
    static std::size_t RunningJobs() { return Get().m_downloadingSingleBundles.size(); }
    static std::size_t QueuedJobs() { return Get().m_toDownloadSingleBundles.size(); }
    static BundleState StateOf(const std::string& name) {
        const Item item = Get().GetBundleObj(name);
        return item ? item->State : BundleState::None;
    }
    static std::size_t Queued() { return Get().m_bundle2Download.size(); }
    // The catalog lane with another flush (nothing may be queued on the lane at that moment).
    static void SetCatalogFlush(CatalogWriter::Flush flush) {
        WaitForWrites();
        Get().m_catalogWriter = CatalogWriter(std::move(flush));
    }
};

} // namespace Common
