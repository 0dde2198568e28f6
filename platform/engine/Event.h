// A parameterless-or-typed event with ordered subscribers: `Subscribe` returns an id for
// `Unsubscribe`, `Raise` calls the subscribers in subscription order. A callable may be subscribed
// more than once (it is then called once per subscription). Subscribing, unsubscribing and raising
// again from inside a subscriber are safe; changes made during a raise take effect once the
// outermost raise has returned, so the running raise sees the list as it was when it began.
// A raise allocates nothing. Errors thrown by a subscriber end the raise and reach its caller.
// Main thread only, like the rest of the engine.
#pragma once

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace engine {

template <class... Args> class Event {
public:
    using SubscriptionId = std::uint64_t;
    using Handler = std::function<void(Args...)>;

    Event() = default;
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    // Adds `handler` after the existing subscribers; an empty handler is ignored (id 0).
    SubscriptionId Subscribe(Handler handler) {
        if (!handler) {
            return 0;
        }
        const SubscriptionId id = ++m_lastId;
        if (m_raising > 0) {
            m_added.push_back(Slot{id, std::move(handler)});
        } else {
            m_slots.push_back(Slot{id, std::move(handler)});
        }
        return id;
    }

    // Removes the subscription; false when the id names none (also for 0).
    bool Unsubscribe(SubscriptionId id) {
        for (Slot& slot : m_slots) {
            if (slot.id == id && !slot.removed) {
                if (m_raising > 0) {
                    slot.removed = true;
                    m_hasRemovals = true;
                } else {
                    std::erase_if(m_slots, [id](const Slot& s) { return s.id == id; });
                }
                return true;
            }
        }
        return std::erase_if(m_added, [id](const Slot& s) { return s.id == id; }) != 0;
    }

    void Clear() {
        if (m_raising > 0) {
            for (Slot& slot : m_slots) {
                slot.removed = true;
            }
            m_hasRemovals = true;
            m_added.clear();
        } else {
            m_slots.clear();
        }
    }

    bool HasSubscribers() const noexcept {
        for (const Slot& slot : m_slots) {
            if (!slot.removed) {
                return true;
            }
        }
        return !m_added.empty();
    }
    // Live subscriptions, counting those added during the current raise.
    std::size_t Count() const noexcept {
        std::size_t n = m_added.size();
        for (const Slot& slot : m_slots) {
            n += slot.removed ? 0 : 1;
        }
        return n;
    }

    void Raise(Args... args) {
        ++m_raising;
        struct End {
            Event& event;
            ~End() {
                if (--event.m_raising == 0) {
                    event.ApplyChanges();
                }
            }
        } end{*this};
        // The list does not change during a raise (changes are parked), so indexes stay valid.
        const std::size_t count = m_slots.size();
        for (std::size_t i = 0; i < count; ++i) {
            m_slots[i].handler(args...);
        }
    }

private:
    struct Slot {
        SubscriptionId id = 0;
        Handler handler;
        bool removed = false;
    };

    void ApplyChanges() noexcept {
        if (m_hasRemovals) {
            std::erase_if(m_slots, [](const Slot& s) { return s.removed; });
            m_hasRemovals = false;
        }
        if (!m_added.empty()) {
            for (Slot& slot : m_added) {
                try {
                    m_slots.push_back(std::move(slot));
                } catch (...) {
                    // Out of memory: that subscription is lost; the others stay.
                }
            }
            m_added.clear();
        }
    }

    std::vector<Slot> m_slots;
    std::vector<Slot> m_added;
    SubscriptionId m_lastId = 0;
    int m_raising = 0;
    bool m_hasRemovals = false;
};

} // namespace engine
