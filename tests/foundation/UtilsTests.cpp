/*
 * Exercises whole-file loads and saves through Utils, inside a temporary folder set as the
 * persistent data path. For a file that exists, the disk work runs on the I/O pool and the
 * callback waits in a queue until the test thread drains it. The tests therefore start an
 * operation, then pump with DrainUntil until the awaited result shows, or with DrainFor where
 * nothing more should come. Failures found before the call returns reach the caller as false or an
 * exception, while later ones show up in the log, which LogCapture collects.
 */
#include "platform/base/Errors.h"
#include "platform/engine/Application.h"
#include "platform/io/File.h"
#include "platform/io/IoPool.h"
#include "src/foundation/Utils.h"
#include "tests/foundation/MainQueuePump.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempFolder.h"

#include <future>
#include <gtest/gtest.h>
#include <map>
#include <optional>
#include <string>
#include <thread>

using namespace foundation_test;
using testsupport::LogCapture;
using testsupport::TempFolder;
using namespace std::chrono_literals;

namespace {

io::Bytes Filled(std::size_t size, std::uint8_t seed) {
    io::Bytes bytes(size);
    for (std::size_t i = 0; i < size; ++i) {
        // The cast wraps at 256, and the seed is the first byte: Filled(4, 1) gives 1, 8, 15, 22,
        // so contents made with different seeds differ from the start.
        bytes[i] = static_cast<std::uint8_t>(seed + i * 7);
    }
    return bytes;
}

// The test framework builds a new fixture for each test, so no test sees files left by another.
class UtilsTests : public ::testing::Test {
protected:
    void SetUp() override { engine::Application::SetPersistentDataPath(m_root.Path()); }
    void TearDown() override {
        // Let writes still in flight end inside this folder before it goes.
        DrainFor(50ms);
        // The path is a static setting that outlives the fixture, so it is put back before m_root
        // is destroyed.
        engine::Application::ResetToDefaults();
    }

    std::string At(std::string_view relative) const { return m_root / relative; }

    // Waits until the file holds exactly `expected` (writes report nothing when they end).
    bool FileBecomes(const std::string& path, const io::Bytes& expected) {
        // Existence is checked first because reading a missing file throws. Polling also drains
        // the queue, so callbacks may run while this waits.
        return DrainUntil(
            [&] { return io::File::Exists(path) && io::File::ReadAllBytes(path) == expected; });
    }

    TempFolder m_root;
};

} // namespace

// An empty address counts as handled: the result is true and the callback gets no bytes. It runs
// inside the call itself, which is why the counts are checked without draining.
TEST_F(UtilsTests, EmptyAddressCallsBackAtOnceWithNothing) {
    int calls = 0;
    // Starts out holding a value, so an empty result later can only have come from the callback.
    std::optional<io::Bytes> got = io::Bytes{1};
    EXPECT_TRUE(Utils::Load("", [&](std::optional<io::Bytes> bytes) {
        ++calls;
        got = std::move(bytes);
    }));
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(got.has_value());

    std::string md5 = "unset";
    EXPECT_TRUE(
        Utils::LoadFromCached("", [&](std::optional<io::Bytes> bytes, const std::string& h) {
            ++calls;
            got = std::move(bytes);
            md5 = h;
        }));
    EXPECT_EQ(calls, 2);
    EXPECT_FALSE(got.has_value());
    EXPECT_EQ(md5, "");

    // With no callback to run, the empty address must still return true and not fail.
    EXPECT_TRUE(Utils::Load("", nullptr));
}

// A false result means that no callback will follow, so a caller must handle the missing file
// itself.
TEST_F(UtilsTests, MissingFileReturnsFalseAndNeverCallsBack) {
    int calls = 0;
    EXPECT_FALSE(Utils::Load("absent.bin", [&](std::optional<io::Bytes>) { ++calls; }));
    EXPECT_FALSE(Utils::LoadFromCached(
        "absent.bin", [&](std::optional<io::Bytes>, const std::string&) { ++calls; }));
    // A file outside "cached" is not found by the cached form, and the other way round.
    io::File::WriteAllBytes(At("plain.bin"), Filled(4, 1));
    EXPECT_FALSE(Utils::LoadFromCached(
        "plain.bin", [&](std::optional<io::Bytes>, const std::string&) { ++calls; }));
    // Gives a wrongly queued callback time to arrive before the count is checked.
    DrainFor(30ms);
    EXPECT_EQ(calls, 0);
}

TEST_F(UtilsTests, LoadDeliversTheBytesOnTheDrainingThread) {
    const io::Bytes content = Filled(70000, 3);
    io::File::WriteAllBytes(At("data.bin"), content);

    std::optional<io::Bytes> got;
    // A default id matches no running thread, so the comparison below fails if the callback never
    // sets it.
    std::thread::id ranOn;
    int calls = 0;
    ASSERT_TRUE(Utils::Load("data.bin", [&](std::optional<io::Bytes> bytes) {
        ++calls;
        got = std::move(bytes);
        ranOn = std::this_thread::get_id();
    }));
    // Nothing before the queue is drained, however fast the read is.
    std::this_thread::sleep_for(20ms);
    EXPECT_EQ(calls, 0);
    ASSERT_TRUE(DrainUntil([&] { return calls > 0; }));
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(ranOn, std::this_thread::get_id());
    ASSERT_TRUE(got.has_value());
    EXPECT_EQ(*got, content);
}

TEST_F(UtilsTests, LoadFromCachedHandsOverTheBytesAndTheirMd5) {
    io::Directory::Create(At("cached"));
    io::File::WriteAllBytes(At("cached/three.bin"), io::Bytes{1, 2, 3});

    std::optional<io::Bytes> got;
    std::string md5;
    ASSERT_TRUE(Utils::LoadFromCached("three.bin",
                                      [&](std::optional<io::Bytes> bytes, const std::string& h) {
                                          got = std::move(bytes);
                                          md5 = h;
                                      }));
    // Waiting for the bytes is enough for the hash too: one callback sets both, and it runs on
    // this thread.
    ASSERT_TRUE(DrainUntil([&] { return got.has_value(); }));
    EXPECT_EQ(*got, (io::Bytes{1, 2, 3}));
    EXPECT_EQ(md5, "5289df737df57326fcdd22597afb1fac"); // md5 of 01 02 03
}

TEST_F(UtilsTests, SaveToCachedMakesMissingFolders) {
    const io::Bytes content = Filled(12, 9);
    Utils::SaveToCached("songs/hard/chart.bin", content);
    // Checked without draining: the folders are made before SaveToCached returns, and just the
    // file's content has to be waited for.
    EXPECT_TRUE(io::Directory::Exists(At("cached/songs")));
    EXPECT_TRUE(io::Directory::Exists(At("cached/songs/hard")));
    EXPECT_TRUE(FileBecomes(At("cached/songs/hard/chart.bin"), content));

    // And it reads back through the cached load.
    std::optional<io::Bytes> got;
    ASSERT_TRUE(Utils::LoadFromCached(
        "songs/hard/chart.bin",
        [&](std::optional<io::Bytes> b, const std::string&) { got = std::move(b); }));
    ASSERT_TRUE(DrainUntil([&] { return got.has_value(); }));
    EXPECT_EQ(*got, content);
}

// Load must take pending saves into account. If it looked at the disk alone, new.bin could be
// reported missing and existing.bin could give its old 100 bytes.
TEST_F(UtilsTests, ALoadRightAfterASaveSeesTheSavedBytes) {
    io::File::WriteAllBytes(At("existing.bin"), Filled(100, 5));
    // Every thread of the pool is held, so that the saves are still pending at the loads.
    std::promise<void> gate;
    // A shared future can be copied into every task, so a single set_value releases all the held
    // threads.
    const auto held = gate.get_future().share();
    for (std::size_t i = 0; i < io::IoPool::Shared().ThreadCount(); ++i) {
        io::IoPool::Shared().Submit([held] { held.wait(); });
    }
    std::map<std::string, io::Bytes> loaded;
    for (const std::string url : {"new.bin", "existing.bin"}) {
        Utils::Save(url, Filled(10, 42));
        EXPECT_TRUE(Utils::Load(url, [&loaded, url](std::optional<io::Bytes> bytes) {
            // A load without bytes is stored as an empty entry, so the wait for two entries still
            // ends and the comparison below reports the problem.
            loaded[url] = bytes.value_or(io::Bytes{});
        })) << url;
    }
    // Opened only after both loads have been started; opening it earlier would let the saves
    // finish first and prove nothing.
    gate.set_value();
    ASSERT_TRUE(DrainUntil([&] { return loaded.size() == 2; }));
    EXPECT_EQ(loaded["new.bin"], Filled(10, 42));
    EXPECT_EQ(loaded["existing.bin"], Filled(10, 42));
}

TEST_F(UtilsTests, SavingFewerBytesOverALongerFileLeavesOnlyThem) {
    io::File::WriteAllBytes(At("save.bin"), Filled(100, 5));
    const io::Bytes shorter = Filled(10, 42);
    Utils::Save("save.bin", shorter);
    EXPECT_TRUE(FileBecomes(At("save.bin"), shorter));
    EXPECT_EQ(io::File::Size(At("save.bin")), 10u);
}

TEST_F(UtilsTests, FailedWriteIsLoggedAsInformation) {
    // A folder stands where the file should go: the open fails.
    io::Directory::Create(At("cached/taken.bin"));
    LogCapture log;
    Utils::SaveToCached("taken.bin", Filled(3, 0));
    // Names the same file as the call above, since SaveToCached puts its address under "cached".
    // Both ways of saving must report the failure alike.
    Utils::Save("cached/taken.bin", Filled(3, 0));
    // The failures come back from the I/O pool, which a loaded machine may hold up.
    DrainUntil([&] { return log.StartingWith("Server.saveToCached EXCEPTION: ").size() >= 2; });
    // The wait above ends at two lines; this extra time lets a surplus third one show, so that the
    // exact count means something.
    DrainFor(30ms);
    const auto lines = log.StartingWith("Server.saveToCached EXCEPTION: ");
    ASSERT_EQ(lines.size(), 2u);
    for (const auto& line : lines) {
        EXPECT_EQ(line.type, engine::LogType::Log);
        EXPECT_NE(line.text.find("taken.bin"), std::string::npos) << line.text;
    }
}

// Folders are made during the call, so this error is thrown to the caller, unlike a failed open,
// which is just logged.
TEST_F(UtilsTests, FolderThatCannotBeMadeFailsTheCaller) {
    io::File::WriteAllBytes(At("blocker"), Filled(1, 0));
    EXPECT_THROW(Utils::Save("blocker/inside/file.bin", Filled(3, 0)), engine::IOException);
}

TEST_F(UtilsTests, ReadOfAVanishedFileIsLoggedAndNeverCallsBack) {
    LogCapture log;
    int calls = 0;
    // loadFile takes a full path and its callback gets plain bytes. With no empty value to pass
    // on, a failed read leaves the callback uncalled.
    Utils::loadFile(At("gone.bin"), [&](io::Bytes) { ++calls; });
    DrainUntil([&] { return !log.Lines().empty(); });
    DrainFor(30ms);
    EXPECT_EQ(calls, 0);
    // Must stop the test here, because back() on an empty list is undefined.
    ASSERT_FALSE(log.Lines().empty());
    EXPECT_NE(log.Lines().back().text.find("gone.bin"), std::string::npos);
    EXPECT_EQ(log.Lines().back().type, engine::LogType::Exception);
}

TEST_F(UtilsTests, CallbackErrorIsLoggedAndLaterWorkStillRuns) {
    io::File::WriteAllBytes(At("a.bin"), Filled(2, 0));
    LogCapture log;
    bool second = false;
    ASSERT_TRUE(Utils::Load("a.bin", [](std::optional<io::Bytes>) {
        throw engine::InvalidOperationException("callback broke");
    }));
    ASSERT_TRUE(DrainUntil([&] { return !log.Lines().empty(); }));
    // A second load through the same queue shows that the exception did not stop the draining.
    ASSERT_TRUE(Utils::Load("a.bin", [&](std::optional<io::Bytes>) { second = true; }));
    EXPECT_TRUE(DrainUntil([&] { return second; }));
    EXPECT_NE(log.Lines().front().text.find("callback broke"), std::string::npos);
}
