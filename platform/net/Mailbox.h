// Where the workers of a client (its network thread and the I/O pool jobs it starts) hand
// requests back to the main thread, which takes them in the client's Pump. Shared with the pool
// jobs, which may finish after the client has stopped waiting. Internal to fg_net.
#pragma once

#include "platform/net/RequestCore.h"

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <vector>

namespace net::detail {

struct Mailbox {
    // Any thread: the worker is done with the request and its handler.
    void Post(std::shared_ptr<RequestCore> core) {
        std::lock_guard lock(mutex);
        items.push_back(std::move(core));
        hasItems.store(true, std::memory_order_release);
    }

    // Before a pool job that will post here is submitted, and by that job when it posts.
    void BeginPoolJob() {
        std::lock_guard lock(mutex);
        ++poolJobs;
    }
    void PostFromPool(std::shared_ptr<RequestCore> core) {
        std::lock_guard lock(mutex);
        items.push_back(std::move(core));
        hasItems.store(true, std::memory_order_release);
        if (--poolJobs == 0)
            idle.notify_all();
    }
    // When the job could not be submitted after all.
    void CancelPoolJob() {
        std::lock_guard lock(mutex);
        if (--poolJobs == 0)
            idle.notify_all();
    }
    void WaitForPoolJobs() {
        std::unique_lock lock(mutex);
        idle.wait(lock, [this] { return poolJobs == 0; });
    }

    // Main thread: swaps the posted requests into `into` (which must be empty). Without posts it
    // costs one atomic load.
    void TakeAll(std::vector<std::shared_ptr<RequestCore>>& into) {
        if (!hasItems.load(std::memory_order_acquire))
            return;
        std::lock_guard lock(mutex);
        items.swap(into);
        hasItems.store(false, std::memory_order_relaxed);
    }

    std::mutex mutex;
    std::condition_variable idle;
    std::vector<std::shared_ptr<RequestCore>> items;
    std::atomic<bool> hasItems{false};
    std::size_t poolJobs = 0;
};

// On the worker that ended the request: runs the handler's Prepare when the answer is a
// successful one and the handler has such work, recording whether it succeeded.
void PrepareIfAnswered(RequestCore& core);

// Whether the request ended with an answer whose content the handler must make.
bool IsAnswered(const RequestCore& core);

} // namespace net::detail
