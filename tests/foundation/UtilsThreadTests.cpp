// The file store across threads: reads and writes run on the I/O pool while completions run on
// the thread that drains the main-thread queue. Built also under ThreadSanitizer.
#include "platform/engine/Application.h"
#include "platform/io/File.h"
#include "src/foundation/Utils.h"
#include "tests/foundation/MainQueuePump.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <thread>
#include <vector>

using namespace foundation_test;
using testsupport::TempFolder;
using namespace std::chrono_literals;

namespace {

// Both length and bytes depend on i: Content(0) has 1000 bytes and starts with 0, Content(1) has
// 1037 and starts with 1. Files of different numbers therefore never compare equal, and a cut-off
// file has the wrong length.
io::Bytes Content(int i) {
    io::Bytes bytes(1000 + static_cast<std::size_t>(i) * 37);
    for (std::size_t k = 0; k < bytes.size(); ++k) {
        bytes[k] = static_cast<std::uint8_t>(k * 13 + static_cast<std::size_t>(i));
    }
    return bytes;
}

} // namespace

// Two phases: all writes must be on disk before the first load starts, so the loads here test
// reading alone and not the overlap with saves.
TEST(UtilsThreadTests, ManyWritesThenReadsCompleteOnTheDrainingThread) {
    TempFolder root;
    engine::Application::SetPersistentDataPath(root.Path());
    constexpr int kFiles = 32;
    for (int i = 0; i < kFiles; ++i) {
        Utils::SaveToCached("batch/" + std::to_string(i) + ".bin", Content(i));
    }
    ASSERT_TRUE(DrainUntil([&] {
        for (int i = 0; i < kFiles; ++i) {
            const std::string path = root / ("cached/batch/" + std::to_string(i) + ".bin");
            // Comparing sizes keeps the polling cheap; the bytes themselves are compared after the
            // loads.
            if (!io::File::Exists(path) || io::File::Size(path) != Content(i).size()) {
                return false;
            }
        }
        return true;
    }));

    const std::thread::id mainThread = std::this_thread::get_id();
    // Sized up front so that each callback fills its own slot, whatever order the reads finish in.
    // No lock guards these locals, because the callbacks are expected on the draining thread,
    // which allOnMain confirms.
    std::vector<std::optional<io::Bytes>> got(kFiles);
    std::vector<std::string> hashes(kFiles);
    int done = 0;
    bool allOnMain = true;
    for (int i = 0; i < kFiles; ++i) {
        ASSERT_TRUE(Utils::LoadFromCached(
            "batch/" + std::to_string(i) + ".bin",
            [&, i](std::optional<io::Bytes> bytes, const std::string& md5) {
                allOnMain = allOnMain && std::this_thread::get_id() == mainThread;
                got[i] = std::move(bytes);
                hashes[i] = md5;
                ++done;
            }));
    }
    // Every callback refers to locals of this test, so all 32 must have run before the checks go
    // on.
    ASSERT_TRUE(DrainUntil([&] { return done == kFiles; }));
    EXPECT_TRUE(allOnMain);
    for (int i = 0; i < kFiles; ++i) {
        ASSERT_TRUE(got[i].has_value());
        EXPECT_EQ(*got[i], Content(i));
        // The hash handed over with a load must equal the one computed directly from the same
        // bytes.
        EXPECT_EQ(hashes[i], Utils::GetMD5HashFromFile(Content(i)));
    }
    engine::Application::ResetToDefaults();
}

// The completion belongs to the thread that drains, not to the one that called Load.
TEST(UtilsThreadTests, ReadStartedOnAnotherThreadCompletesOnTheMainThread) {
    TempFolder root;
    engine::Application::SetPersistentDataPath(root.Path());
    io::File::WriteAllBytes(root / "shared.bin", Content(1));

    const std::thread::id mainThread = std::this_thread::get_id();
    std::optional<io::Bytes> got;
    std::thread::id ranOn;
    bool started = false;
    std::thread worker([&] {
        started = Utils::Load("shared.bin", [&](std::optional<io::Bytes> bytes) {
            ranOn = std::this_thread::get_id();
            got = std::move(bytes);
        });
    });
    // Joining first makes the worker's write to started visible here without a lock.
    worker.join();
    ASSERT_TRUE(started);
    ASSERT_TRUE(DrainUntil([&] { return got.has_value(); }));
    EXPECT_EQ(ranOn, mainThread);
    EXPECT_EQ(*got, Content(1));
    engine::Application::ResetToDefaults();
}

// Saves of one file in a row, from this thread and from others, end as one whole save: the last
// call's bytes when the calls are ordered, one of the saves when they race.
TEST(UtilsThreadTests, SavesOfOneFileAreAppliedWholeInCallOrder) {
    TempFolder root;
    engine::Application::SetPersistentDataPath(root.Path());
    const std::string path = root / "cached/slot.bin";
    for (int round = 0; round < 40; ++round) {
        // In round 0 this is 8400 bytes, followed by 1000. If the saves swapped order or the
        // longer one left its tail behind, the file would never equal Content(round).
        Utils::SaveToCached("slot.bin", Content(200 + round)); // longer first
        Utils::SaveToCached("slot.bin", Content(round));
        ASSERT_TRUE(DrainUntil(
            [&] {
                return io::File::Exists(path) && io::File::ReadAllBytes(path) == Content(round);
            },
            2s))
            << "round " << round;
    }

    std::vector<std::thread> savers;
    for (int i = 0; i < 8; ++i) {
        // Saver i writes Content(i * 10) to Content(i * 10 + 9), so no two savers share a content
        // and the final file shows whose save came last.
        savers.emplace_back([i] {
            for (int k = 0; k < 10; ++k) {
                Utils::SaveToCached("slot.bin", Content(i * 10 + k));
            }
        });
    }
    for (auto& saver : savers) {
        saver.join();
    }
    // Each saver's own calls are ordered: the file ends as some saver's last save.
    ASSERT_TRUE(DrainUntil([&] {
        const io::Bytes now = io::File::ReadAllBytes(path);
        for (int i = 0; i < 8; ++i) {
            // Only a tenth save is accepted: Content(9), Content(19) and so on up to Content(79).
            // A file that stays at, say, Content(14) would mean that saver 1's later saves were
            // lost or applied too early.
            if (now == Content(i * 10 + 9)) {
                return true;
            }
        }
        return false;
    }));
    // Gives remaining work time to finish while the folder and the data path are still in place.
    foundation_test::DrainFor(50ms);
    engine::Application::ResetToDefaults();
}

// A load while saves are in flight reads a whole file, never an empty or partly written one.
TEST(UtilsThreadTests, LoadDuringASaveReadsAWholeFile) {
    TempFolder root;
    engine::Application::SetPersistentDataPath(root.Path());
    // Written directly and before the loop, so a complete file exists from the first load on.
    io::File::WriteAllBytes(root / "doc.bin", Content(0));
    constexpr int kRounds = 40;
    int loads = 0;
    // Collects the sizes of bad reads so that a failure can report them.
    std::vector<std::string> bad;
    for (int round = 1; round <= kRounds; ++round) {
        Utils::Save("doc.bin", Content(round));
        ASSERT_TRUE(Utils::Load("doc.bin", [&](std::optional<io::Bytes> bytes) {
            ++loads;
            bool whole = false;
            // Any whole version from 0 to 40 is accepted, since the load may see an earlier or
            // later save. Missing bytes end the loop at once and count as bad.
            for (int i = 0; i <= kRounds && bytes; ++i) {
                whole = whole || *bytes == Content(i);
            }
            if (!whole) {
                bad.push_back(std::to_string(bytes ? bytes->size() : 0) + " bytes");
            }
        }));
    }
    ASSERT_TRUE(DrainUntil([&] { return loads == kRounds; }));
    // The message is built only when the check fails, so front() is not called on an empty list.
    EXPECT_TRUE(bad.empty()) << bad.size() << " loads saw a partial file, first: " << bad.front();
    foundation_test::DrainFor(50ms);
    engine::Application::ResetToDefaults();
}
