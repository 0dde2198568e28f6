#include "platform/engine/FrameLoop.h"

#include "platform/engine/Behaviour.h"
#include "platform/engine/ImmediateGui.h"
#include "platform/engine/Log.h"
#include "platform/engine/World.h"

namespace engine {

void FrameLoop::AddEnabled(Behaviour& b) {
    if (b.m_updateSlot >= 0) {
        return;
    }
    b.m_updateSlot = static_cast<std::int32_t>(m_enabled.size());
    m_enabled.push_back(&b);
}

void FrameLoop::RemoveEnabled(Behaviour& b) noexcept {
    if (b.m_updateSlot < 0) {
        return;
    }
    m_enabled[static_cast<std::size_t>(b.m_updateSlot)] = nullptr;
    b.m_updateSlot = -1;
    ++m_enabledHoles;
}

void FrameLoop::AddStartPending(Behaviour& b) {
    if (b.m_startSlot >= 0) {
        return;
    }
    b.m_startSlot = static_cast<std::int32_t>(m_startPending.size());
    m_startPending.push_back(&b);
}

void FrameLoop::RemoveStartPending(Behaviour& b) noexcept {
    if (b.m_startSlot < 0) {
        return;
    }
    m_startPending[static_cast<std::size_t>(b.m_startSlot)] = nullptr;
    b.m_startSlot = -1;
    ++m_startHoles;
}

void FrameLoop::RunStarts() {
    ++m_walking;
    // Index loop: a Start may enable further behaviours, which start in this same pass.
    for (std::size_t i = 0; i < m_startPending.size(); ++i) {
        Behaviour* b = m_startPending[i];
        if (b == nullptr) {
            continue;
        }
        m_startPending[i] = nullptr;
        b->m_startSlot = -1;
        if (b->m_enabledMoment && !b->m_started) {
            b->m_started = true;
            World::CallHook(*b, &Behaviour::Start);
        }
    }
    --m_walking;
    m_startPending.clear();
    m_startHoles = 0;
}

// Behaviours enabled during the walk are not stepped in it: they have not had their Start yet.
template <class F> void FrameLoop::ForEachStarted(F&& f) {
    ++m_walking;
    const std::size_t count = m_enabled.size();
    for (std::size_t i = 0; i < count; ++i) {
        Behaviour* b = m_enabled[i];
        if (b != nullptr && b->m_started) {
            f(*b);
        }
    }
    --m_walking;
    Compact();
}

void FrameLoop::RunUpdates() {
    ForEachStarted([](Behaviour& b) { World::CallHook(b, &Behaviour::Update); });
}

void FrameLoop::RunLateUpdates() {
    ForEachStarted([](Behaviour& b) { World::CallHook(b, &Behaviour::LateUpdate); });
}

void FrameLoop::RunGUI() {
    ImmediateGui::BeginPass();
    ForEachStarted([](Behaviour& b) {
        ImmediateGui::BeginBehaviour(b);
        World::CallHook(b, &Behaviour::OnGUI);
    });
}

void FrameLoop::RunGizmos() {
    ForEachStarted([](Behaviour& b) { World::CallHook(b, &Behaviour::OnDrawGizmos); });
}

void FrameLoop::RunApplicationFocus(bool focused) {
    ++m_walking;
    const std::size_t count = m_enabled.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (Behaviour* b = m_enabled[i]) {
            try {
                b->OnApplicationFocus(focused);
            } catch (...) {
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
    if (m_enabledHoles > 0) {
        std::size_t out = 0;
        for (Behaviour* b : m_enabled) {
            if (b != nullptr) {
                b->m_updateSlot = static_cast<std::int32_t>(out);
                m_enabled[out++] = b;
            }
        }
        m_enabled.resize(out);
        m_enabledHoles = 0;
    }
    if (m_startHoles > 0) {
        std::size_t out = 0;
        for (Behaviour* b : m_startPending) {
            if (b != nullptr) {
                b->m_startSlot = static_cast<std::int32_t>(out);
                m_startPending[out++] = b;
            }
        }
        m_startPending.resize(out);
        m_startHoles = 0;
    }
}

} // namespace engine
