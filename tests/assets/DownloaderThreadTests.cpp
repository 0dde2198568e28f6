// The parts of the downloader that meet other threads: the ordered catalog lane on the I/O pool
// (order, replacement of a waiting write, a sequence stopping at its first failure, dropping),
// and the first-run copy, whose write completions are counted on pool threads under its lock.
#include "src/assets/CatalogWriter.h"
#include "tests/assets/DownloaderWorld.h"

#include <gtest/gtest.h>

using namespace downloadertest;
using Common::CatalogWriter;

namespace {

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
