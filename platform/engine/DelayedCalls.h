// The delayed and repeating calls of behaviour methods by name (Behaviour::Invoke and friends).
// Due calls run once per frame, after the Update hooks, earliest due first; they fire whether
// or not the behaviour is enabled or its object active, and vanish with the behaviour.
// Engine-internal: one per World.
#pragma once

#include "platform/engine/ObjectRegistry.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Behaviour;

class DelayedCalls {
public:
    // `delay` and `rate` in scaled seconds; rate 0 means a single call.
    void Schedule(Behaviour& target, std::string name, float delay, float rate);
    // An empty name cancels every call of the target.
    void Cancel(const Behaviour& target, std::string_view name) noexcept;
    bool IsPending(const Behaviour& target, std::string_view name) const noexcept;
    bool IsPending(const Behaviour& target) const noexcept;
    void RunDue();
    std::size_t PendingCount() const noexcept { return m_calls.size(); }

private:
    struct Call {
        ObjectId target;
        std::string name;
        double due = 0.0;
        float rate = 0.0f;
        bool done = false;
    };
    std::vector<Call> m_calls;
    std::vector<std::size_t> m_due; // scratch, kept between frames
    bool m_running = false;
};

} // namespace engine
