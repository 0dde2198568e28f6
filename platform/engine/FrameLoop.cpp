/*
 * Keeps the behaviours each per-frame moment must visit in separate lists and walks them to call
 * the hooks. Hooks may enable, disable or destroy behaviours during a walk, so removal leaves a
 * null hole and addition appends, which keeps the indexes of a running walk valid. m_walking
 * counts nested walks, and holes are squeezed out only when it is back to 0. RunStarts must have
 * reached a behaviour before the update, GUI and gizmo walks will step it.
 */
#include "platform/engine/FrameLoop.h"

#include "platform/engine/Behaviour.h"
#include "platform/engine/ImmediateGui.h"
#include "platform/engine/Log.h"
#include "platform/engine/World.h"

namespace engine {

// Each list is given the Behaviour field that stores positions in it, so one behaviour can sit in
// several lists at once and be removed from each without a search.
FrameLoop::FrameLoop() noexcept
    : m_enabled(&Behaviour::m_enabledSlot), m_updates(&Behaviour::m_updateSlot),
      m_lateUpdates(&Behaviour::m_lateUpdateSlot), m_guis(&Behaviour::m_guiSlot),
      m_startPending(&Behaviour::m_startSlot) {}

void FrameLoop::List::Add(Behaviour& b) {
    // Already listed: a second entry would get the hook called twice per frame.
    if (b.*slot >= 0) {
        return;
    }
    items.push_back(&b);
    b.*slot = static_cast<std::int32_t>(items.size() - 1);
}

void FrameLoop::List::Remove(Behaviour& b) noexcept {
    if (b.*slot < 0) {
        return;
    }
    items[static_cast<std::size_t>(b.*slot)] = nullptr;
    b.*slot = -1;
    ++holes;
}

void FrameLoop::List::Compact() noexcept {
    if (holes == 0) {
        return;
    }
    std::size_t out = 0;
    for (Behaviour* b : items) {
        if (b != nullptr) {
            // The slot must follow the move, or a later Remove would clear another entry. From [A,
            // null, C], C moves from 2 to 1 and the size becomes 2.
            b->*slot = static_cast<std::int32_t>(out);
            items[out++] = b;
        }
    }
    items.resize(out);
    holes = 0;
}

void FrameLoop::AddEnabled(Behaviour& b) {
    // Every enabled behaviour goes here whatever it overrides, because the gizmo and focus walks
    // use this list.
    m_enabled.Add(b);
    if (b.m_frameHooks & Behaviour::kUpdateHook) {
        m_updates.Add(b);
    }
    if (b.m_frameHooks & Behaviour::kLateUpdateHook) {
        m_lateUpdates.Add(b);
    }
    if (b.m_frameHooks & Behaviour::kGUIHook) {
        m_guis.Add(b);
    }
}

void FrameLoop::RemoveEnabled(Behaviour& b) noexcept {
    m_enabled.Remove(b);
    m_updates.Remove(b);
    m_lateUpdates.Remove(b);
    m_guis.Remove(b);
}

void FrameLoop::AddStartPending(Behaviour& b) {
    m_startPending.Add(b);
}

void FrameLoop::RemoveStartPending(Behaviour& b) noexcept {
    m_startPending.Remove(b);
}

void FrameLoop::RunStarts() {
    if (m_startPending.items.empty()) {
        return;
    }
    ++m_walking;
    // Index loop: a Start may enable further behaviours, which start in this same pass.
    std::vector<Behaviour*>& pending = m_startPending.items;
    for (std::size_t i = 0; i < pending.size(); ++i) {
        Behaviour* b = pending[i];
        if (b == nullptr) {
            continue;
        }
        // Taken off the list before the hook runs, so a removal during Start finds slot -1 and
        // does nothing.
        pending[i] = nullptr;
        b->m_startSlot = -1;
        if (b->m_enabledMoment && !b->m_started) {
            // Set before the call, so a Start that disables and re-enables its own behaviour is
            // not run a second time.
            b->m_started = true;
            World::CallHook(*b, &Behaviour::Start);
        }
    }
    --m_walking;
    pending.clear();
    m_startPending.holes = 0;
}

// Behaviours enabled during the walk are not stepped in it: they have not had their Start yet.
template <class F> void FrameLoop::ForEachStarted(List& list, F&& f) {
    ++m_walking;
    // The count is fixed up front, so entries appended during the walk wait for the next one.
    const std::size_t count = list.items.size();
    for (std::size_t i = 0; i < count; ++i) {
        Behaviour* b = list.items[i];
        if (b != nullptr && b->m_started) {
            f(*b);
        }
    }
    --m_walking;
    Compact();
}

void FrameLoop::RunUpdates() {
    ForEachStarted(m_updates, [](Behaviour& b) { World::CallHook(b, &Behaviour::Update); });
}

void FrameLoop::RunLateUpdates() {
    ForEachStarted(m_lateUpdates, [](Behaviour& b) { World::CallHook(b, &Behaviour::LateUpdate); });
}

void FrameLoop::RunGUI() {
    ImmediateGui::BeginPass();
    ForEachStarted(m_guis, [](Behaviour& b) {
        ImmediateGui::BeginBehaviour(b);
        World::CallHook(b, &Behaviour::OnGUI);
    });
}

void FrameLoop::RunGizmos() {
    ForEachStarted(m_enabled, [](Behaviour& b) { World::CallHook(b, &Behaviour::OnDrawGizmos); });
}

void FrameLoop::RunApplicationFocus(bool focused) {
    ++m_walking;
    const std::size_t count = m_enabled.items.size();
    for (std::size_t i = 0; i < count; ++i) {
        // Unlike ForEachStarted, this does not test m_started, so enabled behaviours still waiting
        // for their Start are told too.
        if (Behaviour* b = m_enabled.items[i]) {
            try {
                b->OnApplicationFocus(focused);
            } catch (...) {
                // Caught per behaviour, so one failing hook neither keeps the rest from being told
                // nor skips the decrement of m_walking, without which Compact would stop working.
                Log::CurrentException();
            }
        }
    }
    --m_walking;
    Compact();
}

void FrameLoop::Compact() noexcept {
    if (m_walking > 0) {
        return;
    }
    m_enabled.Compact();
    m_updates.Compact();
    m_lateUpdates.Compact();
    m_guis.Compact();
    m_startPending.Compact();
}

} // namespace engine
