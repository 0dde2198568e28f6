#include "src/foundation/CSingleton.h"

#include <atomic>
#include <barrier>
#include <chrono>
#include <gtest/gtest.h>
#include <memory>
#include <thread>
#include <vector>

using UnityGMClient::Network::Utility::CSingleton;

namespace {

std::atomic<int> g_constructions{0};

// Slow to construct, so that threads that start together all arrive while it is being made.
class SlowService : public CSingleton<SlowService> {
public:
    SlowService() {
        g_constructions.fetch_add(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        m_ready = 1234;
    }
    int m_ready = 0;
};

} // namespace

TEST(CSingletonThreadTests, ConcurrentFirstUseConstructsOnceAndPublishesTheWholeObject) {
    constexpr int kThreads = 16;
    std::barrier start(kThreads);
    std::vector<SlowService*> seen(kThreads, nullptr);
    std::vector<int> values(kThreads, 0);
    std::vector<std::thread> threads;
    for (int i = 0; i < kThreads; ++i) {
        threads.emplace_back([&, i] {
            start.arrive_and_wait();
            SlowService& s = SlowService::Singleton();
            seen[i] = &s;
            values[i] = s.m_ready;
        });
    }
    for (std::thread& t : threads) {
        t.join();
    }
    EXPECT_EQ(g_constructions.load(), 1);
    for (int i = 0; i < kThreads; ++i) {
        EXPECT_EQ(seen[i], seen[0]);
        EXPECT_EQ(values[i], 1234);
    }
}

namespace {

class LateReadService : public CSingleton<LateReadService> {
public:
    LateReadService() : m_payload(new int(99)) {}
    std::unique_ptr<int> m_payload;
};

} // namespace

// The reader learns that the instance exists only through a relaxed flag, so it shares no lock
// with the maker and finds the instance on the path outside the lock: what makes the object
// visible there is the singleton's own publication (ThreadSanitizer reports a race otherwise).
TEST(CSingletonThreadTests, InstanceFoundOutsideTheLockIsFullyConstructed) {
    std::atomic<bool> made{false};
    int seen = 0;
    std::thread reader([&] {
        while (!made.load(std::memory_order_relaxed)) {
            std::this_thread::yield();
        }
        seen = *LateReadService::Singleton().m_payload;
    });
    std::thread maker([&] {
        LateReadService::Singleton();
        made.store(true, std::memory_order_relaxed);
    });
    maker.join();
    reader.join();
    EXPECT_EQ(seen, 99);
}
