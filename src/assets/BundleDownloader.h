// The resource downloader: keeps the persistent copy of the game's asset bundles in step with the
// resource server. The game logic starts a check (which copies the packaged bundles first on a
// fresh install), polls the stage, message, byte counts and progress, starts the bulk download
// when bundles are queued, asks for single bundles on demand and calls Update once per frame.
// Every task runs frame-stepped on the shared host UICoroutine; requests go through the
// per-frame HTTP client and file writes through the I/O pool, so nothing waits in a frame.
// Main thread only, except the copy's write completions (counted under `locker`).
#pragma once

#include "platform/engine/Task.h"
#include "platform/io/File.h"
#include "platform/net/HttpRequest.h"
#include "platform/net/UrlLoader.h"
#include "src/assets/CatalogWriter.h"
#include "src/foundation/CSingleton.h"

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Common {

class BundleDownloader : public UnityGMClient::Network::Utility::CSingleton<BundleDownloader> {
public:
    enum class Stage : std::int32_t {
        Decompressing = 0,
        DecompressFinished = 1,
        Checking = 2,
        CheckSucceed = 3,
        CheckFailed = 4,
        Downloading = 5,
        DownloadFailed = 6,
        DownloadSucceed = 7,
        WriteFileFailed = 8,
        Retry = 9,
        Unknow = 10,
    };
    enum class DownloadStyle : std::int32_t {
        DownloadPartial = 0,
        // The check fetches all three lists and the bulk download also takes the bundles
        // fetched when used.
        ForceCheckAndDownloadAll = 1,
    };
    using FinishedCallback = std::function<void(bool succeed, const std::string& error)>;

    // ---- public settings (the game logic may change them) ----
    // Restarts allowed after consecutive failures of one worker id (default 2).
    static inline std::int32_t MaxRetryCount = 2;
    // Bulk workers, and running on-demand jobs, at most (default 12).
    static inline std::int32_t MaxDownloadThreadsCount = 12;
    // Seconds (frame time) without new bytes before a request is aborted (default 30).
    static inline std::int32_t TimeOut = 30;
    // Bytes per second a bundle request's time-out is based on (default 10240).
    static inline std::int32_t AllowMinSpeed = 10240;
    // Journal entries above which the three lists are written in full (default 300).
    static inline std::int32_t CountToWriteAllList = 300;
    // Live copy workers of the process (starts at 0).
    static inline std::int32_t currentDecompressThreadsCount = 0;
    // Copy workers at most (default 12).
    static inline std::int32_t decompressThreadsCount = 12;
    // Preference key of the application version whose packaged bundles were copied.
    static inline std::string AppVersionKey = "FloorGlow.App.Version";
    static inline const std::string VersionName = "version.dat";
    static inline const std::string ListInfoName = "listinfo.dat";
    static inline const std::string DownloadedBundlesFile = "finishedbundles.dat";
    // Beside the lists: the digests of the list texts the catalog wrote, and whether they are
    // complete (the version written after them), so that a damaged or unfinished list is fetched
    // again instead of trusted.
    static inline const std::string ListCheckFile = "listcheck.dat";
    // Bytes read at most of outside catalog texts: "version.dat" and "listinfo.dat" (4 KiB by
    // default), one list or the journal (32 MiB by default); a longer one is refused.
    static inline std::uint64_t MaxVersionBytes = 4096;
    static inline std::uint64_t MaxListBytes = 32ull * 1024 * 1024;
    // Fetched bundles a bulk worker holds in memory while their writes run (default 2).
    static inline std::int32_t MaxUnwrittenBundles = 2;

    // ---- resource check (BundleDownloaderCheck.cpp) ----
    void CheckAsync(DownloadStyle style);
    void CheckAsync();
    // Hands the text of the "version.dat" in use to callback ("1.1.1" when it cannot be read).
    static void ReadLocalVersion(std::function<void(const std::string&)> callback);
    // Stops every task of the task host and deletes the persistent data folder.
    static void ClearAssetBundleCache();

    // ---- bulk download (BundleDownloaderBulk.cpp) ----
    // False when nothing is queued; otherwise opens the workers and answers true.
    bool DownloadAsync();

    // ---- on-demand download (BundleDownloaderSingle.cpp) ----
    // Asks for one bundle; callback (may be empty) hears of the outcome once.
    void DownloadSingleAB(const std::string& path, FinishedCallback callback);
    // Whether the bundle still has to be fetched on demand.
    bool SingleABNeedDownload(const std::string& path);
    // The per-frame step: starts one queued on-demand job when a slot is free. The downloader's
    // user calls it once per frame.
    void Update();

    // ---- bundle writers (BundleDownloaderCopy.cpp) ----
    // Creates the folder and replaces the whole file at path; false with error ("Write bytes
    // failed, path: {0}, error: {1}", also logged) on failure. Blocks: for callers off the frame.
    static bool WriteBytes(const std::string& path, const std::vector<std::uint8_t>& bytes,
                           std::string& error);
    // Writes the whole file on the I/O pool and counts its completion for the running copy.
    void SaveBundleAsy(const std::string& path, std::vector<std::uint8_t> bytes);

    // The stored copy of a bundle was found damaged and deleted (by the loader): the lists stop
    // booking it present, so that it is fetched again, at the latest at the next start.
    void OnStoredBundleDeleted(const std::string& path);

    // ---- polled state ----
    Stage CurrentStage() const;
    const std::string& Message() const noexcept { return m_message; }
    void SetMessage(std::string message) { m_message = std::move(message); }
    std::uint64_t NeedDownloadBytes() const noexcept { return m_needDownloadBytes; }
    std::uint64_t DownloadedBytes() const noexcept { return m_downloadedBytes; }
    float DownloadingProgress() const noexcept { return m_downloadingProgress; }
    void SetDownloadingProgress(float value) noexcept { m_downloadingProgress = value; }
    float CheckingProgress() const noexcept { return m_checkingProgress; }
    void SetCheckingProgress(float value) noexcept { m_checkingProgress = value; }
    bool NeedDownload() const noexcept { return !m_bundle2Download.empty(); }
    // Copied / to copy of the running or last copy; 1 when there is nothing to copy.
    float DecompressProcessPercent();

private:
    friend class UnityGMClient::Network::Utility::CSingleton<BundleDownloader>;
    friend struct BundleDownloaderProbe; // tests
    BundleDownloader() = default;

    enum class BundleState : std::int32_t {
        None = 0,
        Added = 1,
        Removed = 2,
        Modified = 3,
        NoChange = 4,
        DownloadWhenUse = 5,
    };

    class BundleItem {
    public:
        BundleItem(std::string name, std::string hash, std::int32_t length,
                   std::string_view strDownloadType);
        std::string Name;
        std::string Hash;
        std::int32_t Length;  // listed size in bytes; 102400 when not positive or not given
        bool DownloadWhenUse; // the record's download type is exactly "0"
        BundleState State = BundleState::None;
        // Added or Modified, or DownloadWhenUse under the style ForceCheckAndDownloadAll (the
        // singleton's style at the moment of asking).
        bool NeedDownload() const;
    };
    using Item = std::shared_ptr<BundleItem>;
    using BundleList = std::vector<Item>;
    using BundleMap = std::unordered_map<std::string, Item>;

    // The three lists, paired by position with the three parts of the version.
    static inline const std::array<std::string, 3> ListFileNames = {"main.dat", "art.dat",
                                                                    "music.dat"};

    class ToDownloadBundle;
    using Job = std::shared_ptr<ToDownloadBundle>;

    // ---- catalog (BundleDownloaderCatalog.cpp) ----
    static std::array<bool, 3> CompareVersion(std::string_view netVersion,
                                              std::string_view localVersion);
    static BundleList ReadNetListFile(std::string_view content, BundleMap* dic);
    static BundleList ReadStreamAssetListFile(std::string_view content, BundleMap* dic);
    static BundleList ReadLocalListFile(std::string_view content, BundleMap* dic,
                                        const BundleMap& dicDownloadedB);
    static BundleMap ReadDownloadedBundleFile();
    // Whether a stored list or journal text reads as the catalog wrote it (every record whole).
    static bool IsSoundListText(std::string_view text, std::size_t fields);
    // A stored list's text when it is there and sound (digest included); none otherwise, logged.
    std::optional<std::string> SoundStoredList(std::size_t i, std::string text);
    // Whether stored list i is too large to be read at all (logged).
    static bool StoredListTooLarge(std::size_t i);
    // The stored list i as `loader` read it: SoundStoredList, or none after a read error (logged).
    std::optional<std::string> StoredListRead(std::size_t i, const net::UrlLoader& loader);
    // Whether the stored lists were left unfinished (their version never written after them).
    bool StoredListsIncomplete();
    static BundleList MarkBundles(std::string_view netListContent,
                                  std::string_view persistListContent, BundleMap& dicBundles,
                                  const BundleMap& downloadedBundles);
    // The persisted list text of items (throws engine::InvalidOperationException for an entry
    // that cannot be written).
    static void BuildListText(const BundleList& items, std::string& sb);
    // Queues the write of one persisted list; the ticket tells its outcome.
    CatalogWriter::Ticket WriteListFile(const std::string& listFileName, const BundleList& items);
    // The three lists, then the journal file deleted; the journal in memory is emptied once the
    // writes have landed (a failure keeps it). The lists count as complete as they did before,
    // unless `complete` says otherwise (a check writes lists of a version not yet stored).
    CatalogWriter::Ticket WriteAllListFile(std::string failureLog = {},
                                           std::optional<bool> complete = std::nullopt);
    // Nothing to write (empty journal): an empty ticket, already successful.
    CatalogWriter::Ticket WriteListFile4DownloadedB(std::string failureLog = {});
    // The version, then the lists marked complete, then the files of the removed bundles.
    CatalogWriter::Ticket WriteVersion();
    // Marks the stored lists complete (after the copy wrote the packaged version).
    CatalogWriter::Ticket WriteListsComplete();
    // Forgets the journal entries that a landed full list write recorded.
    void SettleFullListWrite();
    // Accepts `text` as what list i may hold on disk (besides the text before it).
    void AcceptListText(std::size_t i, std::string_view text);
    // The check file's text for the accepted digests, the lists marked complete or not.
    std::string ListCheckText(bool complete);
    // After each downloaded bundle: the lists in full once the journal is long, else the journal.
    CatalogWriter::Ticket BookDownloaded(const Item& item, std::string failureLog);
    // Whether a server name stays inside the persistent bundle folder; why not in `why`.
    static bool IsSafeBundleName(std::string_view name, std::string& why);
    // The first unsafe name of a list as an error text, or empty.
    static std::string FindUnsafeName(const BundleList& list, const std::string& listName);

    // ---- stage engine and check (BundleDownloaderCheck.cpp) ----
    void SetState(Stage stage, std::int32_t threadId, std::string_view url, std::string_view msg,
                  std::uint64_t totalBytes, std::uint64_t downloadedBytes);
    void OnWWWSucceed(std::int32_t threadId);
    static std::string RootUrl();
    void Clean();
    void StartCheck();
    engine::Task EtorCheck();
    engine::Task LoadStreamingAssetsCatalog();
    // Waits until the request is done, aborting it when it stalls for TimeOut seconds.
    static engine::Task WaitWatched(net::HttpRequest request);
    // The sum of the flagged list sizes; throws engine::FormatException for more than three.
    static std::uint64_t OnDowloadedListInfo(std::string_view text,
                                             const std::array<bool, 3>& listNeedDownload);
    void SetDownloadedBytes(std::uint64_t bytes);
    // Stage, message and end of the check for an error of outside data.
    void FailCheck(std::string_view url, std::string_view error);

    // ---- bulk download (BundleDownloaderBulk.cpp) ----
    void OpenDownloadThread(std::int32_t threadId);
    engine::Task EtorDownload(std::int32_t threadId);
    bool AllBundleDownloadedComplete() const;
    void OnDownloadedComplete();
    // Gives back the bytes an attempt counted and queues its bundle again, at the end (or
    // `first`, for a bundle whose request was stopped for another's failure).
    void RollBack(const Item& item, std::uint64_t temp, bool first = false);
    // A received bundle being written; `bytes` were added to the downloaded count for it.
    struct PendingWrite {
        Item item;
        std::uint64_t bytes = 0;
        CatalogWriter::Ticket ticket;
    };
    // The first failed write of a worker: its text, its bundle, and whether the body was
    // refused as no bundle (a failed attempt, retried) rather than not written.
    struct WriteFailure {
        std::string error;
        std::string name;
        bool retried = false;
    };
    // Books the landed writes (in the journal) and rolls back the failed ones; the first failure
    // is kept in `failure` unless it holds one already.
    void SettleWrites(std::int32_t threadId, std::vector<PendingWrite>& pending,
                      std::optional<WriteFailure>& failure);
    // Takes the next queued entry that still needs downloading (dropping those that do not).
    Item TakeQueued();
    // Forgets a worker id as live (a failed worker, until its restart registers it again).
    void ForgetWorker(std::int32_t threadId);

    // ---- first-run copy (BundleDownloaderCopy.cpp) ----
    bool NeedDecompress() const;
    engine::Task EtorDecompress();
    engine::Task EtorOpenDecompressThread(Item bundle);
    static void CrateDircetory(const std::string& path);
    // WriteBytes with the flush chosen by the caller.
    static bool WriteBytes(const std::string& path, const std::vector<std::uint8_t>& bytes,
                           io::Durability durability, std::string& error);
    // The whole file written on the I/O pool (folder made first); the error text as WriteBytes
    // gives it. Dropped when the cache was cleared in between. A downloaded bundle is written
    // with FlushLater: booking it hands it to the catalog writer, which flushes it before the
    // journal or lists can name it.
    CatalogWriter::Ticket WriteBytesAsync(std::string path, std::vector<std::uint8_t> bytes,
                                          io::Durability durability = io::Durability::Flushed,
                                          bool checkBundle = false);
    // A fetched bundle, written only when it reads as a bundle (see BundleContentError); a body
    // that does not is refused (the ticket says so) and nothing is written.
    CatalogWriter::Ticket WriteFetchedBundle(std::string path, std::vector<std::uint8_t> bytes);
    // Empty when the bytes read as an asset bundle: its archive directory opens and its entries
    // together stay within the inflate bound of bundles. Otherwise why not.
    static std::string BundleContentError(const std::vector<std::uint8_t>& bytes,
                                          const std::string& label);
    // A copied bundle's write, counted (and, when it failed, remembered) for the copy of
    // `generation`.
    void SaveCopiedBundle(Item bundle, std::string path, std::vector<std::uint8_t> bytes,
                          std::uint32_t generation);

    // ---- on-demand download (BundleDownloaderSingle.cpp) ----
    Item GetBundleObj(const std::string& path) const;
    void OnSingleABDownloadFinished(bool succeed, const Job& job);
    static engine::Task EtorSingleDownload(Job job);
    // Jobs whose task was stopped before it reported; told of it by the next Update.
    void OnSingleDownloadStopped(const Job& job);

    // The host every task runs on (made on first use).
    static engine::TaskRef StartOnHost(engine::Task task);

    // ---- catalog state ----
    std::array<std::optional<BundleList>, 3> m_bundles;
    std::array<std::optional<BundleMap>, 3> m_dicBundles;
    std::vector<Item> m_bundleDownloaded; // the journal, in download order
    std::optional<std::string> m_versionContent;
    std::string m_sb; // the one text builder of the catalog writers
    DownloadStyle m_downloadStyle = DownloadStyle::DownloadPartial;
    CatalogWriter m_catalogWriter;
    // A full list write on its way and the journal entries it records.
    struct FullListWrite {
        CatalogWriter::Ticket ticket;
        std::size_t journalled = 0;
    };
    std::optional<FullListWrite> m_fullListWrite;
    // What the check file holds (read once, then kept as written): per list the digests of the
    // texts that may be on disk, and whether the lists are complete. `known`: the file was read
    // and sound (stores from before the check file have none, and are trusted as they read).
    struct ListCheck {
        bool loaded = false;
        bool known = false;
        bool complete = true;
        std::array<std::vector<std::string>, 3> accepted;
    };
    ListCheck m_listCheck;
    void LoadListCheck();
    // Bundle files of Removed entries, deleted once a version is written after them.
    std::vector<std::string> m_removedBundles;

    // ---- check and bulk download ----
    std::deque<Item> m_bundle2Download;
    std::uint64_t m_downloadedBytes = 0;
    std::chrono::system_clock::time_point m_startDownloadTime;
    std::optional<std::vector<std::int32_t>> m_downloadingThreads;
    std::int32_t m_maxThreadID = 0;
    std::map<std::int32_t, std::int32_t> m_retryCount;
    std::map<std::int32_t, Stage> m_threadStages;
    // Restarts of the running chain of checks; bounds it even when requests keep succeeding in
    // between (each success clears the retry count of id 0).
    std::int32_t m_checkRestarts = 0;
    // Bulk worker tasks alive now (a worker ended by the queue running empty is not).
    std::int32_t m_liveWorkers = 0;
    // The last bundle write failure of the bulk download, for the last worker to report.
    std::optional<WriteFailure> m_lastWriteFailure;

    // ---- copy ----
    std::int32_t m_decompressedCount = 0;
    std::int32_t m_decompressTotalCount = 0;
    std::mutex locker;
    // Entries whose copy failed (read or write), reported by completions under `locker`.
    std::vector<Item> m_decompressFailed;
    // Changes with each copy and each cache clearing: completions of an older copy are not
    // counted, and writes queued before a clearing are dropped.
    std::atomic<std::uint32_t> m_copyGeneration{0};

    // ---- polled state ----
    std::string m_message;
    std::uint64_t m_needDownloadBytes = 0;
    float m_downloadingProgress = 0.0f;
    float m_checkingProgress = 0.0f;

    // ---- on-demand jobs ----
    std::vector<Job> m_toDownloadSingleBundles;
    std::vector<Job> m_downloadingSingleBundles;
    std::vector<Job> m_stoppedSingleBundles;
};

} // namespace Common
