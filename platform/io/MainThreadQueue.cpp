/*
 * Collects callables posted from different threads and runs them on whichever thread calls Drain.
 * The items and their mutex live in a shared State that Posters hold weakly, so once the queue is
 * destroyed their posts return false.
 */
#include "platform/io/MainThreadQueue.h"

namespace io {

bool MainThreadQueue::Poster::Post(std::function<void()> item) const {
    // The locked pointer keeps State alive through the push, even if the queue is destroyed
    // meanwhile.
    auto state = m_state.lock();
    if (!state)
        return false;
    std::lock_guard lock(state->mutex);
    state->items.push_back(std::move(item));
    return true;
}

MainThreadQueue::MainThreadQueue() : m_state(std::make_shared<State>()) {}

MainThreadQueue& MainThreadQueue::Main() {
    static MainThreadQueue queue;
    return queue;
}

void MainThreadQueue::Post(std::function<void()> item) {
    std::lock_guard lock(m_state->mutex);
    m_state->items.push_back(std::move(item));
}

std::size_t MainThreadQueue::Drain() {
    std::vector<std::function<void()>> batch;
    {
        std::lock_guard lock(m_state->mutex);
        if (m_state->items.empty())
            return 0;
        // Taken out as a whole so that items run without the lock and may post more.
        batch.swap(m_state->items);
    }
    std::size_t i = 0;
    try {
        for (; i < batch.size(); ++i) {
            auto item = std::move(batch[i]);
            item();
        }
    } catch (...) {
        // Put the rest back in front of anything posted meanwhile, order kept.
        std::lock_guard lock(m_state->mutex);
        auto& items = m_state->items;
        // If a, b and c were taken, b throws and d was posted meanwhile, the queue becomes c, d.
        // The throwing item is not run again.
        items.insert(items.begin(), std::make_move_iterator(batch.begin() + i + 1),
                     std::make_move_iterator(batch.end()));
        throw;
    }
    return batch.size();
}

std::size_t MainThreadQueue::PendingCount() const {
    std::lock_guard lock(m_state->mutex);
    return m_state->items.size();
}

} // namespace io
