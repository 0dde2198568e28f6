// The per-frame lists of behaviours: the ones that wait for their Start, the ones that are
// enabled and active, and, among those, the ones whose type overrides Update, LateUpdate or
// OnGUI (one list per moment, so that a behaviour costs a frame nothing for a moment it does not
// override). World keeps them in step with the enable and disable moments; Player walks them once
// per frame. Every list keeps enable order. Engine-internal.
#pragma once

#include <cstdint>
#include <vector>

namespace engine {

class Behaviour;

class FrameLoop {
public:
    FrameLoop() noexcept;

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

    std::size_t EnabledCount() const noexcept { return m_enabled.Count(); }
    // Behaviours stepped by Update each frame (enabled ones whose type overrides it).
    std::size_t UpdateCount() const noexcept { return m_updates.Count(); }

private:
    // Behaviours in insertion order; a removal leaves a hole until the next Compact. Each
    // behaviour knows its position through the slot member named by `slot`.
    struct List {
        explicit List(std::int32_t Behaviour::*slotMember) noexcept : slot(slotMember) {}
        void Add(Behaviour& b);
        void Remove(Behaviour& b) noexcept;
        void Compact() noexcept;
        std::size_t Count() const noexcept { return items.size() - holes; }

        std::int32_t Behaviour::*slot;
        std::vector<Behaviour*> items;
        std::size_t holes = 0;
    };

    template <class F> void ForEachStarted(List& list, F&& f);

    List m_enabled;
    List m_updates;
    List m_lateUpdates;
    List m_guis;
    List m_startPending;
    int m_walking = 0;
};

} // namespace engine
