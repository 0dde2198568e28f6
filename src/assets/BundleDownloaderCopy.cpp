// The first-run copy: on the first run of an application version (or without a persistent
// "version.dat") every packaged bundle is copied into the persistent folder by up to
// decompressThreadsCount workers, the packaged lists are merged into the persisted ones and the
// packaged "version.dat" is written. Also the downloader's bundle writers.
#include "platform/base/StringTools.h"
#include "platform/engine/Application.h"
#include "platform/engine/AssetBundle.h"
#include "platform/engine/Log.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/io/File.h"
#include "platform/io/IoPool.h"
#include "platform/io/ZipArchive.h"
#include "platform/net/RequestWait.h"
#include "src/assets/BundleDownloader.h"
#include "src/assets/BundleLoader.h"
#include "src/foundation/CultureText.h"

#include <fmt/format.h>
#include <unordered_set>

namespace Common {
namespace {

// Counts a copy worker as live for as long as its task exists, so that stopping the host's
// tasks never leaves the process-wide count too high.
struct LiveCopyWorker {
    LiveCopyWorker() { ++BundleDownloader::currentDecompressThreadsCount; }
    ~LiveCopyWorker() { --BundleDownloader::currentDecompressThreadsCount; }
    // A copy would lower the count a second time for a single worker, since copying would not
    // raise it.
    LiveCopyWorker(const LiveCopyWorker&) = delete;
    LiveCopyWorker& operator=(const LiveCopyWorker&) = delete;
};

std::string WriteError(const std::string& path, const std::string& message) {
    return fmt::format("Write bytes failed, path: {0}, error: {1}", path, message);
}

} // namespace

void BundleDownloader::CrateDircetory(const std::string& path) {
    const std::string folder = io::ParentFolder(path);
    if (!folder.empty() && !io::Directory::Exists(folder))
        io::Directory::Create(folder);
}

bool BundleDownloader::WriteBytes(const std::string& path, const std::vector<std::uint8_t>& bytes,
                                  std::string& error) {
    return WriteBytes(path, bytes, io::Durability::Flushed, error);
}

// Failures come back as false plus a text, not as an exception: this also runs in pool jobs, which
// must go on to mark their ticket or count as done. The text is cleared on success, so a reused
// string holds no old error.
bool BundleDownloader::WriteBytes(const std::string& path, const std::vector<std::uint8_t>& bytes,
                                  io::Durability durability, std::string& error) {
    try {
        CrateDircetory(path);
        io::File::WriteAllBytesAtomic(path, bytes, durability);
        error.clear();
        return true;
    } catch (const std::exception& e) {
        error = WriteError(path, e.what());
        engine::Log::Error(error);
        return false;
    }
}

// Queues the write and returns at once; the ticket is shared by job and caller, so either may let
// go first. The job also keeps this, so the downloader must outlive its queued jobs.
CatalogWriter::Ticket BundleDownloader::WriteBytesAsync(std::string path,
                                                        std::vector<std::uint8_t> bytes,
                                                        io::Durability durability,
                                                        bool checkBundle) {
    auto ticket = std::make_shared<CatalogWriter::Result>();
    const std::uint32_t generation = m_copyGeneration.load();
    auto job = [this, ticket, generation, durability, checkBundle, path = std::move(path),
                bytes = std::move(bytes)] {
        std::string refused;
        // The generation was taken when the write was queued. ClearAssetBundleCache raises it, so
        // a write still waiting then ends as cancelled instead of recreating the folder.
        if (generation != m_copyGeneration.load()) {
            ticket->error = WriteError(path, "Write cancelled");
        } else if (checkBundle && !(refused = BundleContentError(bytes, path)).empty()) {
            ticket->error = "Not an asset bundle: " + base::ForLog(refused);
            ticket->refused = true;
        } else {
            WriteBytes(path, bytes, durability, ticket->error);
        }
        // Set last: whoever sees done as true may read error and refused without a lock.
        ticket->done.store(true);
    };
    try {
        io::IoPool::Shared().Submit(std::move(job));
    } catch (const std::exception& e) {
        // No job will run after a failed Submit, so the ticket is finished here; otherwise its
        // waiter would never see it done.
        ticket->error = WriteError(path, e.what());
        engine::Log::Error(ticket->error);
        ticket->done.store(true);
    }
    return ticket;
}

std::string BundleDownloader::BundleContentError(const std::vector<std::uint8_t>& bytes,
                                                 const std::string& label) {
    try {
        // The directory only: opening it reads no entry, and the sizes it records are what a
        // load would inflate (a load stops at the bound whatever the archive claims).
        const auto archive = io::ZipArchive::OpenMemory(bytes, label, "asset bundle");
        std::uint64_t total = 0;
        for (std::size_t i = 0; i < archive->Entries().size(); ++i)
            total += archive->EntrySize(i);
        // The bound is on the sum, and a total equal to it passes: with a bound of 100, say,
        // entries of 60 and 40 are accepted, 60 and 50 refused.
        if (total > engine::AssetBundle::MaxInflatedBytes()) {
            return "Asset bundle '" + label + "' inflates to " + std::to_string(total) +
                   " bytes, more than " + std::to_string(engine::AssetBundle::MaxInflatedBytes());
        }
        return {};
    } catch (const std::exception& e) {
        return e.what();
    }
}

// The content check runs on the pool before anything is written, so a body that does not open as
// an archive never reaches the bundle's path.
CatalogWriter::Ticket BundleDownloader::WriteFetchedBundle(std::string path,
                                                           std::vector<std::uint8_t> bytes) {
    return WriteBytesAsync(std::move(path), std::move(bytes), io::Durability::FlushLater, true);
}

// Writes one packaged bundle on the pool and books it for the copy. A failed write is counted as
// well, because EtorDecompress waits for the count to reach the total.
void BundleDownloader::SaveCopiedBundle(Item bundle, std::string path,
                                        std::vector<std::uint8_t> bytes, std::uint32_t generation) {
    auto job = [this, bundle = std::move(bundle), path = std::move(path), bytes = std::move(bytes),
                generation] {
        // Written after a cache clearing, the bundle would land in a folder meant to be gone.
        if (generation != m_copyGeneration.load())
            return;
        std::string error;
        const bool written = WriteBytes(path, bytes, error);
        // The generation is tested again under the lock, since the cache may have been cleared or
        // a new copy begun during the write. The counters then no longer belong to this job.
        std::lock_guard lock(locker);
        if (generation != m_copyGeneration.load())
            return;
        ++m_decompressedCount;
        if (!written && bundle)
            m_decompressFailed.push_back(bundle);
    };
    try {
        io::IoPool::Shared().Submit(std::move(job));
    } catch (const std::exception& e) {
        engine::Log::Error(WriteError(path, e.what()));
        std::lock_guard lock(locker);
        ++m_decompressedCount;
        if (bundle)
            m_decompressFailed.push_back(bundle);
    }
}

void BundleDownloader::SaveBundleAsy(const std::string& path, std::vector<std::uint8_t> bytes) {
    SaveCopiedBundle(nullptr, path, std::move(bytes), m_copyGeneration.load());
}

float BundleDownloader::DecompressProcessPercent() {
    // Pool jobs raise the count, hence the lock. An empty total counts as finished, which avoids
    // dividing by zero; 30 of 120 gives 0.25.
    std::lock_guard lock(locker);
    if (m_decompressTotalCount == 0)
        return 1.0f;
    return static_cast<float>(m_decompressedCount) / static_cast<float>(m_decompressTotalCount);
}

bool BundleDownloader::NeedDecompress() const {
    // Either condition is enough: a changed application version copies again over existing files,
    // and a missing version.dat does so for an unchanged application.
    return engine::PlayerPrefs::GetString(AppVersionKey, "") != engine::Application::Version() ||
           !io::File::Exists(BundleLoader::GetAssetBundlePersistPath(VersionName));
}

// Loads one bundle and hands its bytes to the pool. The worker counts as live until this coroutine
// ends, so decompressThreadsCount limits the loads; the writes queue up separately.
engine::Task BundleDownloader::EtorOpenDecompressThread(Item bundle) {
    const LiveCopyWorker live;
    const std::uint32_t generation = m_copyGeneration.load();
    net::UrlLoader loader(BundleLoader::GetAssetBundleStreamingUrl(bundle->Name));
    co_await loader;
    if (loader.Error().empty()) {
        SaveCopiedBundle(bundle, BundleLoader::GetAssetBundlePersistPath(bundle->Name),
                         loader.Bytes(), generation);
    } else {
        engine::Log::Error(
            fmt::format("Decompress failed, name:{0}  error:{1}", bundle->Name, loader.Error()));
        // Counted all the same: the copy ends, and the bundle is fetched from the server.
        std::lock_guard lock(locker);
        if (generation == m_copyGeneration.load()) {
            ++m_decompressedCount;
            m_decompressFailed.push_back(bundle);
        }
    }
}

// Ends with DecompressFinished, or with WriteFileFailed when a list, version.dat or the completion
// record could not be stored. Bundles that fail to copy do not stop it.
engine::Task BundleDownloader::EtorDecompress() {
    m_decompressTotalCount = 0;
    SetState(Stage::Decompressing, 0, {}, {}, 0, 0);
    const auto start = std::chrono::system_clock::now();

    std::array<BundleList, 3> packaged;
    std::deque<Item> copyQueue;
    for (std::size_t i = 0; i < 3; ++i) {
        const std::string& name = ListFileNames[i];
        net::UrlLoader loader(BundleLoader::GetAssetBundleStreamingUrl(name));
        co_await loader;
        std::string error = loader.Error();
        if (error.empty()) {
            packaged[i] = ReadNetListFile(loader.Text(), nullptr);
            error = FindUnsafeName(packaged[i], name);
        }
        if (!error.empty()) {
            engine::Log::Info(
                fmt::format("Get streaming list failed: {0}, file: {1}", error, name));
            // An unreadable packaged list, or one with a refused name, counts as empty, and the
            // copy goes on with the others.
            packaged[i].clear();
        }
        m_decompressTotalCount += static_cast<std::int32_t>(packaged[i].size());
        for (const Item& item : packaged[i]) {
            // Queue and list share the same entries, so the state set here, and Added set later
            // for a failed copy, show up in the list that is written.
            copyQueue.push_back(item);
            item->State = BundleState::NoChange;
        }
    }

    // Completions of an earlier, interrupted copy must not count for this one.
    m_copyGeneration.fetch_add(1);
    {
        // The generation is raised before this reset: an old job that still saw the former number
        // counts before the reset, which wipes it, and a later one sees the new number and skips.
        std::lock_guard lock(locker);
        m_decompressedCount = 0;
        m_decompressFailed.clear();
    }
    for (;;) {
        {
            // The lock covers just the test; held across co_await it would block the pool jobs
            // that raise the count. With no packaged bundles the loop ends at once.
            std::lock_guard lock(locker);
            if (m_decompressedCount >= m_decompressTotalCount)
                break;
        }
        while (!copyQueue.empty() && currentDecompressThreadsCount < decompressThreadsCount) {
            Item next = std::move(copyQueue.front());
            copyQueue.pop_front();
            StartOnHost(EtorOpenDecompressThread(std::move(next)));
        }
        co_await engine::NextFrame();
    }
    {
        // A bundle that could not be copied is listed as waiting ("?"), so the check fetches it.
        std::lock_guard lock(locker);
        for (const Item& failed : m_decompressFailed)
            failed->State = BundleState::Added;
        m_decompressFailed.clear();
    }

    const BundleMap downloadedBundles = ReadDownloadedBundleFile();
    for (std::size_t i = 0; i < 3; ++i) {
        const std::string& name = ListFileNames[i];
        std::string text;
        if (!StoredListTooLarge(i)) {
            net::UrlLoader loader(BundleLoader::GetAssetBundlePersistUrl(name));
            co_await loader;
            text = StoredListRead(i, loader).value_or(std::string());
        }
        // Packaged entries go in first and win by name: packaged a, b and persisted b, c give a,
        // b, c with the packaged b. An unusable persisted list is passed on as empty text.
        BundleList merged = packaged[i];
        // The views point into the entries' Name, which merged and persisted keep alive for this
        // pass.
        std::unordered_set<std::string_view> names;
        for (const Item& item : merged)
            names.insert(item->Name);
        BundleList persisted = ReadLocalListFile(text, nullptr, downloadedBundles);
        for (const Item& item : persisted) {
            if (names.insert(item->Name).second)
                merged.push_back(item);
        }
        CatalogWriter::Ticket written;
        try {
            written = WriteListFile(name, merged);
        } catch (const std::exception& e) {
            SetState(Stage::WriteFileFailed, 0, name, e.what(), 0, 0);
            co_return;
        }
        co_await CatalogWriter::WaitFor(written);
        if (std::string error = CatalogWriter::ErrorOf(written); !error.empty()) {
            SetState(Stage::WriteFileFailed, 0, name, error, 0, 0);
            co_return;
        }
    }

    net::UrlLoader version(BundleLoader::GetAssetBundleStreamingUrl(VersionName));
    co_await version;
    const std::string versionPath = BundleLoader::GetAssetBundlePersistPath(VersionName);
    // A version that was not read must not be written: the copy would count as done.
    std::string readError = version.Error();
    if (readError.empty() && version.Bytes().size() > MaxVersionBytes)
        readError = "larger than " + std::to_string(MaxVersionBytes) + " bytes";
    if (!readError.empty()) {
        SetState(Stage::WriteFileFailed, 0, versionPath,
                 "Get streaming version failed: " + base::ForLog(readError), 0, 0);
        co_return;
    }
    CatalogWriter::Ticket written = WriteBytesAsync(versionPath, version.Bytes());
    co_await CatalogWriter::WaitFor(written);
    if (std::string error = CatalogWriter::ErrorOf(written); !error.empty()) {
        SetState(Stage::WriteFileFailed, 0, versionPath, error, 0, 0);
        co_return;
    }
    // Follows the lists and version.dat, so completion is not recorded for a copy with one of them
    // unwritten.
    CatalogWriter::Ticket complete = WriteListsComplete();
    co_await CatalogWriter::WaitFor(complete);
    if (std::string error = CatalogWriter::ErrorOf(complete); !error.empty()) {
        SetState(Stage::WriteFileFailed, 0, ListCheckFile, error, 0, 0);
        co_return;
    }
    // Saved only after all the writes succeeded. An earlier exit leaves the old value, so after an
    // application update NeedDecompress asks for the copy again.
    engine::PlayerPrefs::SetString(AppVersionKey, engine::Application::Version());
    engine::PlayerPrefs::Save();
    // EtorCheck goes on only when it finds this stage.
    SetState(Stage::DecompressFinished, 0, {}, {}, 0, 0);
    const auto end = std::chrono::system_clock::now();
    engine::Log::Info(fmt::format(
        "Decompress, start time: {0}, end time: {1}, total seconds: {2}, total count: {3}",
        culture::LocalDateTimeText(start), culture::LocalDateTimeText(end),
        std::chrono::duration<double>(end - start).count(), m_decompressTotalCount));
}

} // namespace Common
