#include "platform/engine/TaskScheduler.h"

#include "platform/engine/Behaviour.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/engine/World.h"

namespace engine {

bool TaskRef::IsRunning() const noexcept {
    const World* world = World::Current();
    return world != nullptr && const_cast<World*>(world)->Tasks().IsRunning(*this);
}

void Wait::await_suspend(Task::Handle waiting) const noexcept {
    TaskState* state = waiting.promise().state;
    state->scheduler->BeginWait(*state, *this);
}

bool Task::ChildAwaiter::await_suspend(Handle parent) {
    TaskState* state = parent.promise().state;
    TaskScheduler& scheduler = *state->scheduler;
    const TaskRef started = scheduler.Start(*state->host, std::move(child));
    if (!scheduler.IsRunning(started)) {
        return false; // the child is already over: the parent goes on without a pause
    }
    scheduler.BeginWait(*state, WaitForTask(started));
    return true;
}

TaskScheduler::TaskScheduler() {
    m_slots.push_back(std::make_unique<TaskState>()); // slot 0: the null TaskRef
}

TaskScheduler::~TaskScheduler() {
    for (auto& slot : m_slots) {
        if (slot->live) {
            slot->stopped = true;
            Release(*slot);
        }
    }
}

TaskState* TaskScheduler::Resolve(TaskRef task) const noexcept {
    if (task.m_index == 0 || task.m_index >= m_slots.size()) {
        return nullptr;
    }
    TaskState* state = m_slots[task.m_index].get();
    return state->live && state->generation == task.m_generation ? state : nullptr;
}

bool TaskScheduler::IsRunning(TaskRef task) const noexcept {
    const TaskState* state = Resolve(task);
    return state != nullptr && !state->stopped;
}

Behaviour* TaskScheduler::HostOf(TaskRef task) const noexcept {
    const TaskState* state = Resolve(task);
    return state != nullptr ? state->host : nullptr;
}

TaskRef TaskScheduler::Start(Behaviour& host, Task task) {
    if (!task.IsValid()) {
        return {};
    }
    if (!host.HasGameObject() || host.IsDestroying() || !host.GetGameObject().ActiveInHierarchy()) {
        Log::Error("Coroutine couldn't be started because the game object '" +
                   (host.HasGameObject() ? host.GetName() : std::string()) + "' is inactive!");
        return {};
    }
    std::uint32_t index;
    if (!m_free.empty()) {
        index = m_free.back();
        m_free.pop_back();
    } else {
        index = static_cast<std::uint32_t>(m_slots.size());
        m_slots.push_back(std::make_unique<TaskState>());
        m_slots.back()->index = index;
    }
    TaskState& state = *m_slots[index];
    state.handle = std::exchange(task.m_handle, {});
    state.handle.promise().state = &state;
    state.scheduler = this;
    state.host = &host;
    state.live = true;
    state.running = false;
    state.stopped = false;
    state.wait = Wait::Kind::NextFrame;
    state.predicate = nullptr;
    state.awaited = {};
    state.orderSlot = static_cast<std::uint32_t>(m_order.size());
    m_order.push_back(&state);
    ++host.m_taskCount;
    ++m_liveCount;
    const TaskRef ref(index, state.generation);
    Resume(state);
    return ref;
}

void TaskScheduler::BeginWait(TaskState& state, const Wait& wait) noexcept {
    state.wait = wait.kind;
    state.waitFrame = Time::FrameCount();
    state.predicate = nullptr;
    state.awaited = {};
    switch (wait.kind) {
    case Wait::Kind::NextFrame:
        break;
    case Wait::Kind::Seconds:
        state.dueTime = Time::ElapsedTimeAsDouble() + static_cast<double>(wait.seconds);
        break;
    case Wait::Kind::Until:
        // The Wait lives in the suspended coroutine's frame until it resumes.
        state.predicate = &wait.predicate;
        break;
    case Wait::Kind::Task:
        state.awaited = wait.task;
        if (TaskState* awaited = Resolve(wait.task)) {
            try {
                awaited->waiters.push_back(TaskRef(state.index, state.generation));
            } catch (...) {
                // Out of memory: the wait is still noticed by the per-frame check.
            }
        }
        break;
    }
}

bool TaskScheduler::IsReady(TaskState& state) {
    const int frame = Time::FrameCount();
    switch (state.wait) {
    case Wait::Kind::NextFrame:
        return frame > state.waitFrame;
    case Wait::Kind::Seconds:
        return frame > state.waitFrame && Time::ElapsedTimeAsDouble() >= state.dueTime;
    case Wait::Kind::Until:
        if (frame <= state.waitFrame) {
            return false;
        }
        try {
            return (*state.predicate)();
        } catch (...) {
            Log::CurrentException();
            state.stopped = true;
            Release(state);
            return false;
        }
    case Wait::Kind::Task:
        return !IsRunning(state.awaited);
    }
    return true;
}

void TaskScheduler::Resume(TaskState& state) {
    const TaskRef self(state.index, state.generation);
    state.running = true;
    state.handle.resume();
    state.running = false;
    if (state.stopped) {
        Release(state);
        return;
    }
    if (!state.handle.done()) {
        return;
    }
    if (state.handle.promise().error) {
        try {
            std::rethrow_exception(state.handle.promise().error);
        } catch (...) {
            Log::CurrentException();
        }
    }
    std::vector<TaskRef> waiters;
    waiters.swap(state.waiters);
    state.stopped = true;
    Release(state);
    for (const TaskRef waiter : waiters) {
        TaskState* w = Resolve(waiter);
        if (w != nullptr && !w->running && !w->stopped && w->wait == Wait::Kind::Task &&
            w->awaited == self) {
            Resume(*w);
        }
    }
}

void TaskScheduler::Stop(TaskRef task) noexcept {
    TaskState* state = Resolve(task);
    if (state == nullptr || state->stopped) {
        return;
    }
    state->stopped = true;
    if (!state->running) {
        Release(*state);
    }
}

void TaskScheduler::StopAll(Behaviour& host) noexcept {
    if (host.m_taskCount == 0) {
        return;
    }
    // Stops only the tasks that exist now; the list may grow while frames are freed.
    const std::size_t count = m_order.size();
    for (std::size_t i = 0; i < count; ++i) {
        TaskState* state = m_order[i];
        if (state != nullptr && state->host == &host && !state->stopped) {
            state->stopped = true;
            if (!state->running) {
                Release(*state);
            }
        }
    }
}

void TaskScheduler::Release(TaskState& state) noexcept {
    if (!state.live) {
        return;
    }
    state.live = false;
    if (++state.generation == 0) {
        state.generation = 1;
    }
    --state.host->m_taskCount;
    state.host = nullptr;
    m_order[state.orderSlot] = nullptr;
    ++m_orderHoles;
    --m_liveCount;
    state.predicate = nullptr;
    state.waiters.clear();
    Task::Handle handle = std::exchange(state.handle, {});
    try {
        m_free.push_back(state.index);
    } catch (...) {
        // Out of memory: the slot is leaked, nothing else is affected.
    }
    // Last: the frame's locals are destroyed here and their destructors may use the engine.
    handle.destroy();
}

void TaskScheduler::ResumeReady() {
    ++m_walking;
    const std::size_t count = m_order.size();
    for (std::size_t i = 0; i < count; ++i) {
        TaskState* state = m_order[i];
        if (state != nullptr && !state->running && !state->stopped && IsReady(*state)) {
            // IsReady may have ended the task (a throwing predicate).
            if (state->live && !state->stopped) {
                Resume(*state);
            }
        }
    }
    --m_walking;
    Compact();
}

void TaskScheduler::Compact() noexcept {
    if (m_walking > 0 || m_orderHoles == 0) {
        return;
    }
    std::size_t out = 0;
    for (TaskState* state : m_order) {
        if (state != nullptr) {
            state->orderSlot = static_cast<std::uint32_t>(out);
            m_order[out++] = state;
        }
    }
    m_order.resize(out);
    m_orderHoles = 0;
}

} // namespace engine
