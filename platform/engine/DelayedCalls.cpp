/*
 * Keeps delayed calls in one list and runs the due ones by method name. Targets are held by id and
 * resolved again at call time, so a call can outlast its behaviour harmlessly. Cancelling only
 * marks an entry done; RunDue erases entries, and only after its last call, because it walks the
 * list by index while the called methods may schedule or cancel.
 */
#include "platform/engine/DelayedCalls.h"

#include "platform/engine/Behaviour.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"

#include <algorithm>

namespace engine {

void DelayedCalls::Schedule(Behaviour& target, std::string name, float delay, float rate) {
    const double now = Time::ElapsedTimeAsDouble();
    // A negative delay counts as 0, so the call is due at the next RunDue.
    m_calls.push_back(Call{target.Id(), std::move(name), now + std::max(0.0f, delay), rate});
}

void DelayedCalls::Cancel(const Behaviour& target, std::string_view name) noexcept {
    for (Call& call : m_calls) {
        if (call.target == target.Id() && (name.empty() || call.name == name)) {
            call.done = true;
        }
    }
}

bool DelayedCalls::IsPending(const Behaviour& target, std::string_view name) const noexcept {
    return std::any_of(m_calls.begin(), m_calls.end(), [&](const Call& call) {
        return !call.done && call.target == target.Id() && call.name == name;
    });
}

bool DelayedCalls::IsPending(const Behaviour& target) const noexcept {
    return std::any_of(m_calls.begin(), m_calls.end(),
                       [&](const Call& call) { return !call.done && call.target == target.Id(); });
}

void DelayedCalls::RunDue() {
    if (m_calls.empty()) {
        return;
    }
    const double now = Time::ElapsedTimeAsDouble();
    // Calls scheduled by the calls made here wait for the next frame.
    m_due.clear();
    for (std::size_t i = 0; i < m_calls.size(); ++i) {
        if (!m_calls[i].done && m_calls[i].due <= now) {
            m_due.push_back(i);
        }
    }
    // Stable, so calls with the same due time run in the order they were scheduled.
    std::stable_sort(m_due.begin(), m_due.end(),
                     [&](std::size_t a, std::size_t b) { return m_calls[a].due < m_calls[b].due; });
    for (const std::size_t i : m_due) {
        if (m_calls[i].done) {
            continue; // cancelled by an earlier call of this frame
        }
        auto* target = static_cast<Behaviour*>(ObjectRegistry::Resolve(m_calls[i].target));
        if (target == nullptr) {
            m_calls[i].done = true;
            continue;
        }
        // Settled before the call, so a method that cancels itself ends its own repetition, and
        // IsInvoking inside a single call no longer counts that call.
        if (m_calls[i].rate > 0.0f) {
            // Steps from the due time, not from now, so late frames cause no drift. With due 1.0,
            // rate 0.5 and now 1.7, it runs once and the new due time 1.5 is met next frame.
            m_calls[i].due += m_calls[i].rate;
        } else {
            m_calls[i].done = true;
        }
        // Copy the name: the call may schedule more and move the list.
        const std::string name = m_calls[i].name;
        try {
            target->CallMethod(name);
        } catch (...) {
            Log::CurrentException();
        }
    }
    std::erase_if(m_calls, [](const Call& call) {
        return call.done || ObjectRegistry::Resolve(call.target) == nullptr;
    });
}

} // namespace engine
