// A queue of work posted from any thread and run on the engine's main thread, once per frame,
// when the frame loop calls Drain. Asynchronous file operations use it to deliver their
// completion on the context of the thread that started them.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace io {

class MainThreadQueue {
    struct State {
        std::mutex mutex;
        std::vector<std::function<void()>> items;
    };

public:
    // Posts into a queue that may be gone by the time the work is done; a post to a destroyed
    // queue is dropped (nobody is left to run it).
    class Poster {
    public:
        Poster() = default;
        bool Post(std::function<void()> item) const;

    private:
        friend class MainThreadQueue;
        explicit Poster(std::weak_ptr<State> state) : m_state(std::move(state)) {}
        std::weak_ptr<State> m_state;
    };

    MainThreadQueue();
    MainThreadQueue(const MainThreadQueue&) = delete;
    MainThreadQueue& operator=(const MainThreadQueue&) = delete;

    // The queue of the engine's main thread, drained by the frame loop.
    static MainThreadQueue& Main();

    // Any thread. Work runs in the order posted.
    void Post(std::function<void()> item);
    Poster GetPoster() const { return Poster(m_state); }

    // Main thread: runs the work posted before this call; work posted meanwhile waits for the
    // next Drain. When an item throws, the items after it stay queued and the error propagates
    // to the frame loop. Returns the number of items run. An empty queue costs one lock.
    std::size_t Drain();

    std::size_t PendingCount() const;

private:
    std::shared_ptr<State> m_state;
};

} // namespace io
