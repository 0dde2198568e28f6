/*
 * Runs the thread pool and the main-thread queue against real files in a temporary folder. Work
 * goes to the pool, and a completion either runs on a pool thread or is posted to a queue, where
 * it stays until the test thread calls Drain. Results are therefore collected in one of three
 * ways: by polling with a bounded wait, by draining, or by Shutdown, after which the tests read
 * plain variables without a lock. The last two tests use the queue alone, to pin down its order,
 * its behaviour when an item throws and what happens to posts that outlive it.
 */
#include "platform/base/Errors.h"
#include "platform/io/File.h"
#include "platform/io/IoPool.h"
#include "platform/io/MainThreadQueue.h"
#include "tests/io/TestFiles.h"

#include <atomic>
#include <chrono>
#include <filesystem>
#include <future>
#include <gtest/gtest.h>
#include <map>
#include <mutex>
#include <thread>

using testfiles::TempFolder;
using testfiles::ToBytes;

namespace {

// Waits (bounded) until the predicate holds.
template <typename Pred>
bool WaitFor(Pred pred, std::chrono::milliseconds limit = std::chrono::seconds(10)) {
    // The predicate is tested before the clock, so a condition that already holds returns without
    // a sleep. It runs on the calling thread and may run many times, so it must bear repetition;
    // one test below drains a queue inside it.
    auto end = std::chrono::steady_clock::now() + limit;
    while (!pred()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// Linux lists one directory per live thread under /proc/self/task, so the number of entries is the
// number of threads, the calling one included.
std::size_t ThreadsOfProcess() {
    std::size_t n = 0;
    for ([[maybe_unused]] auto& entry : std::filesystem::directory_iterator("/proc/self/task"))
        ++n;
    return n;
}

} // namespace

TEST(IoPoolTests, WriteCompletionsRunOnPoolThreadsAfterTheBytesAreWritten) {
    TempFolder dir;
    io::IoPool pool(3);
    // Guards the three counters below, since three pool threads can complete writes at the same
    // moment.
    std::mutex lock;
    int completed = 0;
    int wrongThread = 0;
    int wrongContent = 0;
    const auto mainThread = std::this_thread::get_id();
    constexpr int kWrites = 24;
    for (int i = 0; i < kWrites; ++i) {
        std::string path = dir / ("bundle" + std::to_string(i));
        // Each write has its own length (1000 to 1023) and its own letter, so content that landed
        // in the wrong file cannot compare equal.
        std::string content(1000 + i, static_cast<char>('a' + i % 26));
        // Path and content are copied because the loop's variables are gone by the time the
        // callback may run. The file is read back before the lock is taken, so the reads do not
        // wait for each other.
        pool.WriteAsync(path, ToBytes(content), [&, path, content](const io::IoStatus& status) {
            bool contentOk = status.Ok() && io::File::ReadAllText(path) == content;
            std::lock_guard guard(lock);
            ++completed;
            wrongThread += std::this_thread::get_id() == mainThread;
            wrongContent += !contentOk;
        });
    }
    // All three counters change within one locked section. Once 24 is seen here, the last callback
    // has finished with them, and the checks below need no lock.
    ASSERT_TRUE(WaitFor([&] {
        std::lock_guard guard(lock);
        return completed == kWrites;
    }));
    EXPECT_EQ(wrongThread, 0);
    EXPECT_EQ(wrongContent, 0);
}

TEST(IoPoolTests, MainThreadDeliveryWaitsForDrain) {
    TempFolder dir;
    io::IoPool pool(2);
    io::MainThreadQueue queue;
    std::atomic<int> delivered{0};
    std::thread::id deliveredOn;
    io::Bytes readBack;

    pool.WriteAsync(
        dir / "f", ToBytes("hello"),
        [&](const io::IoStatus& status) {
            EXPECT_TRUE(status.Ok()) << status.error;
            deliveredOn = std::this_thread::get_id();
            ++delivered;
            // The read starts inside the write's callback, which runs within the first Drain. It
            // cannot be queued earlier, so exactly one item is pending at each of the two waits.
            pool.ReadAsync(
                dir / "f",
                [&](const io::IoStatus& readStatus, io::Bytes bytes) {
                    EXPECT_TRUE(readStatus.Ok()) << readStatus.error;
                    readBack = std::move(bytes);
                    ++delivered;
                },
                queue);
        },
        queue);

    ASSERT_TRUE(WaitFor([&] { return queue.PendingCount() == 1; }));
    // The write is complete and its callback is pending, yet nothing has run: delivery happens in
    // Drain, on the thread that calls it.
    EXPECT_EQ(delivered, 0);
    EXPECT_EQ(queue.Drain(), 1u);
    EXPECT_EQ(delivered, 1);
    EXPECT_EQ(deliveredOn, std::this_thread::get_id());

    ASSERT_TRUE(WaitFor([&] { return queue.PendingCount() == 1; }));
    EXPECT_EQ(queue.Drain(), 1u);
    EXPECT_EQ(delivered, 2);
    EXPECT_EQ(readBack, ToBytes("hello"));
    EXPECT_EQ(queue.Drain(), 0u);
}

TEST(IoPoolTests, OpenFailuresThrowAtOnceWithoutCallback) {
    TempFolder dir;
    io::IoPool pool(1);
    bool called = false;
    // The file is opened during the call itself, so the caller gets the exception directly and
    // must not also expect a callback.
    EXPECT_THROW(pool.ReadAsync(dir / "missing", [&](auto&&, auto&&) { called = true; }),
                 engine::IOException);
    EXPECT_THROW(pool.WriteAsync(dir / "no/folder/f", {}, [&](auto&&) { called = true; }),
                 engine::IOException);
    // Shutdown finishes whatever was queued, so a callback that had been scheduled by mistake
    // would have run before the flag is read.
    pool.Shutdown();
    EXPECT_FALSE(called);
}

TEST(IoPoolTests, ShutdownFinishesQueuedWorkAndLeavesNoThread) {
    TempFolder dir;
    // A sanitizer may start a helper thread of its own at the first thread creation; start and
    // join one first so that it is already counted.
    std::thread([] {}).join();
    const std::size_t before = ThreadsOfProcess();
    std::atomic<int> completed{0};
    {
        io::IoPool pool(4);
        EXPECT_EQ(ThreadsOfProcess(), before + 4);
        for (int i = 0; i < 40; ++i) {
            pool.WriteAsync(dir / ("f" + std::to_string(i)), io::Bytes(10'000, 1),
                            [&](const io::IoStatus& status) {
                                // Forty callbacks of at least 1 ms on four threads take 10 ms or
                                // more, which makes it likely that work is still queued when
                                // Shutdown is called.
                                std::this_thread::sleep_for(std::chrono::milliseconds(1));
                                completed += status.Ok();
                            });
        }
        pool.Shutdown();
        EXPECT_EQ(completed, 40);
        // Back to the earlier count as soon as Shutdown returns: the four threads have ended by
        // then, not merely been told to.
        EXPECT_EQ(ThreadsOfProcess(), before);
        // Once shut down, the pool refuses new work with an exception instead of dropping it
        // silently, while a second Shutdown is harmless.
        EXPECT_THROW(pool.Submit([] {}), engine::InvalidOperationException);
        EXPECT_THROW(pool.WriteAsync(dir / "late", {}, nullptr), engine::InvalidOperationException);
        EXPECT_NO_THROW(pool.Shutdown());
    }
    for (int i = 0; i < 40; ++i)
        EXPECT_EQ(io::File::Size(dir / ("f" + std::to_string(i))), 10'000u);
}

TEST(IoPoolTests, ErrorsEscapingAJobReachTheHandler) {
    io::IoPool pool(1);
    std::mutex lock;
    std::string reported;
    pool.SetErrorHandler([&](const std::string& message) {
        std::lock_guard guard(lock);
        reported = message;
    });
    pool.Submit([] { throw engine::IOException("disk on fire"); });
    // With one thread, this second job can run only if that thread outlived the exception of the
    // first.
    std::atomic<bool> after{false};
    pool.Submit([&] { after = true; });
    pool.Shutdown();
    EXPECT_EQ(reported, "disk on fire");
    EXPECT_TRUE(after) << "the pool thread survives a throwing job";
}

TEST(IoPoolTests, AReadWaitsBehindThePendingAtomicWritesOfItsPath) {
    TempFolder dir;
    io::IoPool pool(1);
    io::MainThreadQueue queue;
    // The pool's one thread is held, so that the writes below are still pending at the reads.
    std::promise<void> gate;
    // A shared_future can be copied, unlike a plain future, so the job that holds it stays
    // copyable as well.
    pool.Submit([held = gate.get_future().share()] { held.wait(); });
    const std::string fresh = dir / "fresh.bin";
    const std::string existing = dir / "existing.bin";
    // Written directly, not through the pool. A read that did not wait would return "old" for this
    // path and find no file at all for the fresh one.
    io::File::WriteAllText(existing, "old");
    std::map<std::string, std::string> read;
    // Two writes per path: the read has to see "saved", the later one, so waiting for just the
    // first would not be enough.
    for (const std::string& path : {fresh, existing}) {
        EXPECT_FALSE(pool.HasPendingWrites(path));
        pool.WriteAtomicAsync(path, ToBytes("first"), nullptr, queue);
        pool.WriteAtomicAsync(path, ToBytes("saved"), nullptr, queue);
        EXPECT_TRUE(pool.HasPendingWrites(path));
        pool.ReadAsync(
            path,
            [&read, path](const io::IoStatus& status, io::Bytes bytes) {
                // A failed read stores its error text, so the map still reaches two entries and
                // the comparison below shows the reason.
                read[path] = status.Ok() ? std::string(bytes.begin(), bytes.end()) : status.error;
            },
            queue);
    }
    gate.set_value();
    // Callbacks run inside this Drain on the test thread, so the map needs no lock.
    ASSERT_TRUE(WaitFor([&] {
        queue.Drain();
        return read.size() == 2;
    }));
    EXPECT_EQ(read[fresh], "saved");
    EXPECT_EQ(read[existing], "saved");
    EXPECT_FALSE(pool.HasPendingWrites(fresh));
    EXPECT_FALSE(pool.HasPendingWrites(existing));
}

TEST(MainThreadQueueTests, AThrowingItemLeavesTheRestQueuedInOrder) {
    io::MainThreadQueue queue;
    std::string order;
    queue.Post([&] { order += "a"; });
    queue.Post([] { throw engine::InvalidOperationException("boom"); });
    queue.Post([&] { order += "c"; });
    queue.Post([&] {
        order += "d";
        queue.Post([&] { order += "e"; }); // posted while draining: next frame
    });
    // The throwing item is used up, not retried: "a" has run, the exception leaves Drain, and the
    // two items behind it stay for the next call.
    EXPECT_THROW(queue.Drain(), engine::InvalidOperationException);
    EXPECT_EQ(order, "a");
    // Two items run, "c" and "d". The one that "d" posts meanwhile is left for the third Drain, so
    // an item that keeps posting cannot hold a single Drain forever.
    EXPECT_EQ(queue.Drain(), 2u);
    EXPECT_EQ(order, "acd");
    EXPECT_EQ(queue.Drain(), 1u);
    EXPECT_EQ(order, "acde");
}

TEST(MainThreadQueueTests, PostsAfterTheQueueIsGoneAreDropped) {
    io::MainThreadQueue::Poster poster;
    {
        io::MainThreadQueue queue;
        // The poster may outlive its queue. Its result tells the caller whether the item was
        // accepted: true while the queue exists, false afterwards.
        poster = queue.GetPoster();
        EXPECT_TRUE(poster.Post([] {}));
        EXPECT_EQ(queue.PendingCount(), 1u);
    }
    EXPECT_FALSE(poster.Post([] {}));
}
