// The parts of the downloader that meet other threads: the ordered catalog lane on the I/O pool
// (order, replacement of a waiting write, a sequence stopping at its first failure, dropping,
// the flush before every write), the bulk download's bundles made durable before the journal
// names them, and the first-run copy, whose write completions are counted on pool threads under
// its lock.
#include "src/assets/CatalogWriter.h"
#include "tests/assets/DownloaderWorld.h"

#include <condition_variable>
#include <gtest/gtest.h>
#include <mutex>
#include <set>

using namespace downloadertest;
using Common::CatalogWriter;

namespace {

// A flush that holds the lane until it is opened and keeps the batches of files it was given.
// An error given to Open fails the next flush only.
class Gate {
public:
    CatalogWriter::Flush Flush() {
        return [this](const std::vector<std::string>& files) {
            std::unique_lock lock(m_mutex);
            m_batches.push_back(files);
            m_changed.notify_all();
            m_changed.wait(lock, [this] { return m_open; });
            if (!m_error.empty())
                throw engine::IOException(std::exchange(m_error, {}));
        };
    }
    void Open(std::string error = {}) {
        std::lock_guard lock(m_mutex);
        m_open = true;
        m_error = std::move(error);
        m_changed.notify_all();
    }
    // Waits until the flush has been asked for n times.
    bool Reached(std::size_t n) {
        std::unique_lock lock(m_mutex);
        return m_changed.wait_for(lock, std::chrono::seconds(10),
                                  [&] { return m_batches.size() >= n; });
    }
    std::vector<std::vector<std::string>> Batches() {
        std::lock_guard lock(m_mutex);
        return m_batches;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_open = false;
    std::string m_error;
    std::vector<std::vector<std::string>> m_batches;
};

void WaitAll(const std::vector<CatalogWriter::Ticket>& tickets) {
    for (int i = 0; i < 10000; ++i) {
        if (std::all_of(tickets.begin(), tickets.end(), CatalogWriter::IsDone))
            return;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    FAIL() << "writes did not end";
}

} // namespace

TEST(CatalogWriterThreads, OperationsLandInTheOrderAsked) {
    testsupport::TempFolder folder;
    CatalogWriter writer;
    std::vector<CatalogWriter::Ticket> tickets;
    // Many writes of one file: what is there in the end is the last text.
    for (int i = 0; i < 200; ++i)
        tickets.push_back(writer.WriteText(folder / "journal", "entry " + std::to_string(i)));
    tickets.push_back(writer.Delete(folder / "journal"));
    tickets.push_back(writer.WriteText(folder / "journal", "after the deletion"));
    // A sequence stops at its first failure: the deletion after it does not run.
    folder.Write("kept", "kept");
    tickets.push_back(writer.RunInOrder(
        {{folder / "missing/folder/list", std::string("x")}, {folder / "kept", std::nullopt}}));
    WaitAll(tickets);
    EXPECT_TRUE(writer.Idle());
    for (std::size_t i = 0; i + 1 < tickets.size(); ++i)
        EXPECT_EQ(CatalogWriter::ErrorOf(tickets[i]), "") << i;
    EXPECT_NE(CatalogWriter::ErrorOf(tickets.back()).find("missing/folder/list"),
              std::string::npos);
    EXPECT_EQ(io::File::ReadAllText(folder / "journal"), "after the deletion");
    EXPECT_TRUE(io::File::Exists(folder / "kept"));
    // No temporary file is left behind.
    std::size_t files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder.Path()))
        ++files;
    EXPECT_EQ(files, 2u);
}

TEST(CatalogWriterThreads, DroppedOperationsDoNotRun) {
    testsupport::TempFolder folder;
    CatalogWriter writer;
    std::vector<CatalogWriter::Ticket> tickets;
    for (int i = 0; i < 50; ++i)
        tickets.push_back(writer.WriteText(folder / ("f" + std::to_string(i)), "x"));
    writer.DropPending();
    WaitAll(tickets);
    int written = 0, dropped = 0;
    for (int i = 0; i < 50; ++i) {
        const bool exists = io::File::Exists(folder / ("f" + std::to_string(i)));
        written += exists ? 1 : 0;
        dropped += CatalogWriter::ErrorOf(tickets[i]) == "Write cancelled" ? 1 : 0;
        EXPECT_NE(exists, CatalogWriter::ErrorOf(tickets[i]) == "Write cancelled") << i;
    }
    EXPECT_EQ(written + dropped, 50);
}

TEST(CatalogWriterThreads, HandedFilesAreFlushedBeforeTheNextWrite) {
    using Batches = std::vector<std::vector<std::string>>;
    testsupport::TempFolder folder;
    for (const std::string failure : {"", "disk gone"}) {
        SCOPED_TRACE(failure);
        Gate gate;
        CatalogWriter writer(gate.Flush());
        const std::string journal = folder / ("journal" + failure);
        std::vector<CatalogWriter::Ticket> tickets;
        tickets.push_back(writer.Delete(folder / "gone")); // writes nothing: no flush
        writer.FlushBeforeNextWrite("b1");
        tickets.push_back(writer.WriteText(journal, "b1;"));
        ASSERT_TRUE(gate.Reached(1));
        // Waiting behind the held flush, the next two texts become one write, flushed once.
        writer.FlushBeforeNextWrite("b2");
        tickets.push_back(writer.WriteText(journal, "b1;b2;"));
        writer.FlushBeforeNextWrite("b3");
        tickets.push_back(writer.WriteText(journal, "b1;b2;b3;"));
        EXPECT_EQ(tickets[2], tickets[3]);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        EXPECT_FALSE(io::File::Exists(journal)); // nothing written before its flush returned
        gate.Open(failure);
        WaitAll(tickets);
        EXPECT_EQ(io::File::ReadAllText(journal), "b1;b2;b3;");
        EXPECT_EQ(CatalogWriter::ErrorOf(tickets[3]), "");
        if (failure.empty()) {
            EXPECT_EQ(gate.Batches(), (Batches{{"b1"}, {"b2", "b3"}}));
        } else {
            // The failed flush wrote nothing and kept its file for the next one.
            EXPECT_EQ(CatalogWriter::ErrorOf(tickets[1]), failure);
            EXPECT_EQ(gate.Batches(), (Batches{{"b1"}, {"b2", "b3", "b1"}}));
        }
    }
}

TEST(DownloaderThreads, JournalNamesOnlyBundlesFlushedBeforeIt) {
    World world;
    Lists package;
    package[1] = {{"base/a", "art"}};
    package[2] = {{"base/s", "music"}};
    Lists server = package;
    server[0] = Numbered("n/b", 8, "v1", 5000);
    world.SetPackage("1.1.1", package);
    world.SetServer("2.1.1", server);
    world.Downloader().CheckAsync();
    ASSERT_TRUE(world.RunUntilStage({Stage::CheckSucceed, Stage::CheckFailed}));
    ASSERT_EQ(world.Downloader().CurrentStage(), Stage::CheckSucceed)
        << world.Downloader().Message();

    Gate gate;
    Probe::SetCatalogFlush(gate.Flush());
    ASSERT_TRUE(world.Downloader().DownloadAsync());
    auto allOnDisk = [&] {
        return std::all_of(server[0].begin(), server[0].end(),
                           [&](const Bundle& b) { return io::File::Exists(world.Data(b.name)); });
    };
    ASSERT_TRUE(world.RunUntil(allOnDisk));
    ASSERT_TRUE(gate.Reached(1));
    // Every bundle is renamed into place, but the flush that covers them has not returned: no
    // journal or list names any of them yet, so a power cut now only costs fetching them again.
    for (int i = 0; i < 20; ++i)
        world.Frame();
    EXPECT_FALSE(io::File::Exists(world.Data("finishedbundles.dat")));
    const std::string lists = io::File::ReadAllText(world.Data("main.dat"));
    for (const Bundle& b : server[0])
        EXPECT_NE(lists.find(b.name + ",?,0;"), std::string::npos) << b.name;

    gate.Open();
    ASSERT_TRUE(world.RunUntilStage({Stage::DownloadSucceed, Stage::WriteFileFailed}));
    EXPECT_EQ(world.Downloader().CurrentStage(), Stage::DownloadSucceed);
    const std::string written = world.Persisted("main.dat");
    for (const Bundle& b : server[0])
        EXPECT_NE(written.find(b.name + "," + HashOf(b) + ",1;"), std::string::npos) << b.name;
    EXPECT_EQ(world.Persisted("version.dat"), "2.1.1");
    // Each bundle was flushed once, in the batches that came before the catalog writes.
    std::multiset<std::string> flushed;
    for (const auto& batch : gate.Batches())
        flushed.insert(batch.begin(), batch.end());
    std::multiset<std::string> bundles;
    for (const Bundle& b : server[0])
        bundles.insert(world.Data(b.name));
    EXPECT_EQ(flushed, bundles);
}

TEST(DownloaderThreads, CopyCountsItsCompletionsFromThePool) {
    World world;
    Lists package;
    package[0] = Numbered("p/b", 30, "v1", 20000);
    package[1] = {{"base/a", "art"}};
    package[2] = {{"base/s", "music"}};
    world.SetPackage("1.1.1", package);
    world.SetServer("1.1.1", package);
    Lines log;
    world.Downloader().CheckAsync();
    ASSERT_EQ(world.Downloader().CurrentStage(), Stage::Decompressing);
    // The three packaged lists are read first, then twelve workers start in one frame.
    ASSERT_TRUE(world.RunUntil([] { return BundleDownloader::currentDecompressThreadsCount > 0; }));
    EXPECT_EQ(BundleDownloader::currentDecompressThreadsCount, 12);
    float last = 0.0f;
    ASSERT_TRUE(world.RunUntil([&] {
        const float percent = world.Downloader().DecompressProcessPercent();
        EXPECT_GE(percent, last);
        last = percent;
        return world.Downloader().CurrentStage() != Stage::Decompressing;
    }));
    EXPECT_EQ(world.Downloader().CurrentStage(), Stage::Checking);
    EXPECT_FLOAT_EQ(world.Downloader().DecompressProcessPercent(), 1.0f);
    EXPECT_EQ(BundleDownloader::currentDecompressThreadsCount, 0);
    ASSERT_TRUE(world.RunUntilStage({Stage::CheckSucceed}));
    for (const Bundle& b : package[0])
        EXPECT_EQ(world.Persisted(b.name), b.bytes);
    EXPECT_TRUE(log.Has("total count: 32"));
}
