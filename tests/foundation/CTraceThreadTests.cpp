/*
 * Puts the trace queue under use from several threads. In the first test each message carries its
 * producer's number and a running index, which Collect parses back so that loss, duplication and
 * reordering show up per thread. The second test holds a drain open inside its callback to see
 * that another thread's record has to wait.
 */
#include "src/foundation/CTrace.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

using namespace UnityGMClient::Network::Utility;

namespace {

// Takes no lock: it runs inside the drain, first on the drainer thread and then on the main thread
// after that one is joined. A failed ASSERT returns from this function only; the record is then
// missing from the final count.
void Collect(std::vector<std::vector<int>>& perThread, const std::string& context) {
    int thread = -1;
    int seq = -1;
    ASSERT_EQ(std::sscanf(context.c_str(), "%d:%d", &thread, &seq), 2) << context;
    ASSERT_GE(thread, 0);
    ASSERT_LT(thread, static_cast<int>(perThread.size()));
    perThread[thread].push_back(seq);
}

} // namespace

// Producers log while a drainer empties the queue and a third thread changes the threshold:
// every record arrives exactly once and each thread's records keep their order.
TEST(CTraceThreadTests, DrainWhileLoggingLosesAndReordersNothing) {
    constexpr int kProducers = 8;
    constexpr int kRecords = 2000;
    CTrace trace;
    std::vector<std::vector<int>> perThread(kProducers);
    auto sink = [&](const TraceDateTime&, ETracerLevel, const std::string& context,
                    const std::optional<std::string>&, std::int32_t) {
        Collect(perThread, context);
    };

    std::atomic<int> running{kProducers};
    std::vector<std::thread> producers;
    for (int p = 0; p < kProducers; ++p) {
        producers.emplace_back([&, p] {
            for (int i = 0; i < kRecords; ++i) {
                // Alternates between the direct and the argument-list form, so both feed the same
                // queue.
                if (i % 2 == 0) {
                    trace.fatal("{0}:{1}", p, i);
                } else {
                    TraceArgs args;
                    args.push_back(p);
                    args.push_back(i);
                    trace.error("{0}:{1}", args);
                }
            }
            // The last step of a producer. At zero the drainer and the toggler leave their loops.
            running.fetch_sub(1);
        });
    }
    std::thread drainer([&] {
        while (running.load() > 0) {
            trace.update(sink);
        }
    });
    // The threshold never rises above ERROR, so no producer's record is filtered.
    std::thread toggler([&] {
        bool high = false;
        while (running.load() > 0) {
            trace.Level(high ? ETracerLevel::ERROR : ETracerLevel::DEBUG);
            high = !high;
        }
    });
    for (std::thread& t : producers) {
        t.join();
    }
    drainer.join();
    toggler.join();
    // The drainer may stop with records still queued, so the rest is fetched once all threads have
    // ended.
    trace.update(sink);

    for (int p = 0; p < kProducers; ++p) {
        ASSERT_EQ(perThread[p].size(), static_cast<std::size_t>(kRecords)) << "thread " << p;
        for (int i = 0; i < kRecords; ++i) {
            ASSERT_EQ(perThread[p][i], i) << "thread " << p;
        }
    }
}

// A record made on another thread while a drain runs waits for the drain to end and is not part
// of it.
TEST(CTraceThreadTests, OtherThreadsRecordWaitsForTheDrain) {
    // Exactly one record may be queued here: a second callback would assign over a thread that is
    // still joinable, which ends the program.
    CTrace trace;
    trace.infor("{0}", "queued");
    std::atomic<bool> recorded{false};
    std::thread other;
    std::vector<std::string> firstDrain;
    trace.update([&](const TraceDateTime&, ETracerLevel, const std::string& context,
                     const std::optional<std::string>&, std::int32_t) {
        firstDrain.push_back(context);
        other = std::thread([&] {
            trace.infor("{0}", "from other");
            recorded.store(true);
        });
        // Gives the other thread time to get its record in if nothing held it back. A thread that
        // starts late does not fail the check.
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        EXPECT_FALSE(recorded.load());
    });
    // Joined only after update returns. Joining inside the callback would deadlock, as that thread
    // waits for the drain to end.
    other.join();
    EXPECT_TRUE(recorded.load());
    EXPECT_EQ(firstDrain, std::vector<std::string>{"queued"});

    std::vector<std::string> secondDrain;
    trace.update([&](const TraceDateTime&, ETracerLevel, const std::string& context,
                     const std::optional<std::string>&,
                     std::int32_t) { secondDrain.push_back(context); });
    EXPECT_EQ(secondDrain, std::vector<std::string>{"from other"});
}
