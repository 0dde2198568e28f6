// Drains the main-thread queue the way the frame loop does, until a condition holds or a time
// limit passes, for tests of work that completes on I/O threads.
#pragma once

#include "platform/io/MainThreadQueue.h"

#include <chrono>
#include <thread>

namespace foundation_test {

// True when `done` held within `limit`.
template <typename Done>
bool DrainUntil(Done&& done, std::chrono::milliseconds limit = std::chrono::seconds(10)) {
    const auto end = std::chrono::steady_clock::now() + limit;
    for (;;) {
        io::MainThreadQueue::Main().Drain();
        if (done()) {
            return true;
        }
        if (std::chrono::steady_clock::now() > end) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

// Drains for the whole of `span` (to show that something does not happen).
inline void DrainFor(std::chrono::milliseconds span) {
    DrainUntil([] { return false; }, span);
}

} // namespace foundation_test
