// The per-frame lists of behaviours: the ones that wait for their Start and the ones that are
// enabled and active (stepped by Update, LateUpdate and OnGUI). World keeps them in step with the
// enable and disable moments; Player walks them once per frame. Engine-internal.
#pragma once

#include <cstdint>
#include <vector>

namespace engine {

class Behaviour;

class FrameLoop {
public:
    void AddEnabled(Behaviour& b);
    void RemoveEnabled(Behaviour& b) noexcept;
    void AddStartPending(Behaviour& b);
    void RemoveStartPending(Behaviour& b) noexcept;

    // Runs Start for every pending behaviour that is still enabled and active, including ones
    // that become pending while this runs.
    void RunStarts();
    void RunUpdates();
    void RunLateUpdates();
    void RunGUI();
    void RunApplicationFocus(bool focused);
    void RunGizmos();

    // Drops the slots emptied by removals; called between phases, never while walking.
    void Compact() noexcept;

    std::size_t EnabledCount() const noexcept { return m_enabled.size() - m_enabledHoles; }

private:
    template <class F> void ForEachStarted(F&& f);

    std::vector<Behaviour*> m_enabled;
    std::vector<Behaviour*> m_startPending;
    std::size_t m_enabledHoles = 0;
    std::size_t m_startHoles = 0;
    int m_walking = 0;
};

} // namespace engine
