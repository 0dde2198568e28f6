#include "platform/engine/TaskScheduler.h"

#include "platform/engine/Behaviour.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/engine/World.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

bool TaskRef::IsRunning() const noexcept {
    const World* world = World::Current();
    return world != nullptr && const_cast<World*>(world)->Tasks().IsRunning(*this);
}

void Wait::await_suspend(Task::Handle waiting) const noexcept {
    TaskState* state = waiting.promise().state;
    state->scheduler->BeginWait(*state, *this);
}

bool Task::ChildAwaiter::await_suspend(Handle waiting) {
    parent = waiting;
    TaskState* state = waiting.promise().state;
    TaskScheduler& scheduler = *state->scheduler;
    const TaskRef started = scheduler.StartChild(*state, std::move(child));
    if (!scheduler.IsRunning(started)) {
        return false; // the child is already over: the parent goes on without a pause
    }
    scheduler.BeginWait(*state, WaitForTask(started));
    return true;
}

void Task::ChildAwaiter::await_resume() const {
    if (!parent) {
        return;
    }
    if (std::exception_ptr error = std::exchange(parent.promise().state->childError, {})) {
        std::rethrow_exception(error);
    }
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
    return Start(host, std::move(task), TaskRef{});
}

TaskRef TaskScheduler::StartChild(TaskState& parent, Task child) {
    return Start(*parent.host, std::move(child), TaskRef(parent.index, parent.generation));
}

TaskRef TaskScheduler::Start(Behaviour& host, Task task, TaskRef parent) {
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
    state.parent = parent;
    state.childError = {};
    state.queued = false;
    state.sequence = m_nextSequence++;
    state.orderSlot = kNotListed;
    List(state);
    state.hostPrev = host.m_lastTask;
    state.hostNext = nullptr;
    (host.m_lastTask != nullptr ? host.m_lastTask->hostNext : host.m_firstTask) = &state;
    host.m_lastTask = &state;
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
        if (std::isnan(state.dueTime)) {
            state.dueTime = std::numeric_limits<double>::infinity(); // never due, as before
        }
        try {
            m_timers.push_back(Timer{state.dueTime, state.sequence, &state, ++state.timerToken});
            std::push_heap(m_timers.begin(), m_timers.end(), &LaterTimer);
            state.queued = true;
            Unlist(state);
        } catch (...) {
            // Out of memory: the task stays listed and its wait is checked each frame.
        }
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
        if (state.handle.done()) {
            PassOnError(state); // it stopped itself, then threw before its next wait
        }
        Release(state);
        return;
    }
    if (!state.handle.done()) {
        return;
    }
    PassOnError(state);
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

void TaskScheduler::PassOnError(TaskState& state) {
    std::exception_ptr error = std::exchange(state.handle.promise().error, {});
    if (!error) {
        return;
    }
    // A parent still waits for its child until the child ends (or is inside the co_await that
    // started it, when the child ends at once); a stopped parent no longer listens.
    TaskState* parent = Resolve(state.parent);
    if (parent != nullptr && !parent->stopped) {
        parent->childError = std::move(error);
        return;
    }
    try {
        std::rethrow_exception(error);
    } catch (...) {
        Log::CurrentException();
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
    // Stops only the tasks that exist now: ending one frees its locals, whose destructors may
    // start or stop tasks of this host. A neighbour that such a destructor ended sends the walk
    // back to the (start-ordered) head.
    const std::uint64_t bound = m_nextSequence;
    TaskState* state = host.m_firstTask;
    while (state != nullptr && state->sequence < bound) {
        TaskState* next = state->hostNext;
        if (state->stopped) {
            state = next;
            continue;
        }
        state->stopped = true;
        if (state->running) {
            state = next; // ends once it suspends (Resume)
            continue;
        }
        const std::uint32_t nextGeneration = next != nullptr ? next->generation : 0;
        Release(*state);
        if (next != nullptr && (!next->live || next->generation != nextGeneration)) {
            next = host.m_firstTask;
        }
        state = next;
    }
}

void TaskScheduler::List(TaskState& state) {
    if (state.orderSlot != kNotListed) {
        return;
    }
    m_order.push_back(&state);
    state.orderSlot = static_cast<std::uint32_t>(m_order.size() - 1);
}

void TaskScheduler::Unlist(TaskState& state) noexcept {
    if (state.orderSlot == kNotListed) {
        return;
    }
    m_order[state.orderSlot] = nullptr;
    state.orderSlot = kNotListed;
    ++m_orderHoles;
}

void TaskScheduler::Release(TaskState& state) noexcept {
    if (!state.live) {
        return;
    }
    state.live = false;
    if (++state.generation == 0) {
        state.generation = 1;
    }
    Behaviour& host = *state.host;
    --host.m_taskCount;
    (state.hostPrev != nullptr ? state.hostPrev->hostNext : host.m_firstTask) = state.hostNext;
    (state.hostNext != nullptr ? state.hostNext->hostPrev : host.m_lastTask) = state.hostPrev;
    state.hostPrev = nullptr;
    state.hostNext = nullptr;
    state.host = nullptr;
    if (state.queued) {
        state.queued = false;
        ++m_staleTimers; // its queue entry goes when next seen or swept
    }
    Unlist(state);
    ++state.timerToken;
    --m_liveCount;
    state.predicate = nullptr;
    state.waiters.clear();
    state.parent = {};
    state.childError = {};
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
    TakeDueTimers();
    // The listed tasks and the due timers, merged in start order.
    const std::size_t count = m_order.size();
    std::size_t due = 0;
    for (std::size_t i = 0; i < count; ++i) {
        TaskState* state = m_order[i];
        if (state == nullptr) {
            continue;
        }
        // Read before the due tasks run: one of them may end this task and a later one start a
        // new task in its slot, which must not pull the remaining due tasks ahead of the list.
        const std::uint64_t sequence = state->sequence;
        const std::uint32_t generation = state->generation;
        while (due < m_due.size() && m_due[due].sequence < sequence) {
            ResumeDue(m_due[due++]);
        }
        if (!state->live || state->generation != generation) {
            continue; // ended meanwhile; a task that took its slot waits for the next frame
        }
        if (!state->running && !state->stopped && IsReady(*state)) {
            // IsReady may have ended the task (a throwing predicate).
            if (state->live && !state->stopped) {
                Resume(*state);
            }
        }
    }
    while (due < m_due.size()) {
        ResumeDue(m_due[due++]);
    }
    m_due.clear();
    --m_walking;
    Compact();
    RejoinList();
    DropStaleTimers();
}

void TaskScheduler::TakeDueTimers() {
    const double now = Time::ElapsedTimeAsDouble();
    const int frame = Time::FrameCount();
    while (!m_timers.empty() && m_timers.front().due <= now) {
        std::pop_heap(m_timers.begin(), m_timers.end(), &LaterTimer);
        const Timer timer = m_timers.back();
        m_timers.pop_back();
        TaskState& state = *timer.state;
        if (timer.token != state.timerToken) {
            --m_staleTimers;
            continue;
        }
        // A wait begun in this frame lasts at least until the next one.
        if (state.waitFrame < frame) {
            state.queued = false;
            m_due.push_back(timer);
        } else {
            m_notYet.push_back(timer);
        }
    }
    for (const Timer& timer : m_notYet) {
        m_timers.push_back(timer);
        std::push_heap(m_timers.begin(), m_timers.end(), &LaterTimer);
    }
    m_notYet.clear();
    std::sort(m_due.begin(), m_due.end(),
              [](const Timer& a, const Timer& b) { return a.sequence < b.sequence; });
}

void TaskScheduler::ResumeDue(const Timer& timer) {
    TaskState& state = *timer.state;
    // An earlier task of this frame may have ended this one (and its slot been reused).
    if (timer.token != state.timerToken || !state.live || state.stopped) {
        return;
    }
    ++state.timerToken;
    Resume(state);
    // Back to a wait that is checked each frame: listed again, in its start-order place.
    if (state.live && !state.stopped && state.orderSlot == kNotListed &&
        state.wait != Wait::Kind::Seconds) {
        m_rejoin.emplace_back(&state, state.generation);
    }
}

void TaskScheduler::RejoinList() {
    if (m_rejoin.empty()) {
        return;
    }
    // Compacted, m_order is in start order; so is m_rejoin (due tasks resume in that order).
    m_merged.clear();
    std::size_t i = 0;
    for (const auto& [task, generation] : m_rejoin) {
        TaskState& state = *task;
        if (!state.live || state.generation != generation || state.orderSlot != kNotListed ||
            state.wait == Wait::Kind::Seconds) {
            continue;
        }
        while (i < m_order.size() && m_order[i]->sequence < state.sequence) {
            m_merged.push_back(m_order[i++]);
        }
        m_merged.push_back(&state);
    }
    m_merged.insert(m_merged.end(), m_order.begin() + static_cast<std::ptrdiff_t>(i),
                    m_order.end());
    m_order.swap(m_merged);
    for (std::size_t slot = 0; slot < m_order.size(); ++slot) {
        m_order[slot]->orderSlot = static_cast<std::uint32_t>(slot);
    }
    m_rejoin.clear();
}

void TaskScheduler::DropStaleTimers() noexcept {
    // Stopped timed waits leave their entries behind; sweep once they are half the queue.
    if (m_staleTimers < 64 || m_staleTimers * 2 < m_timers.size()) {
        return;
    }
    std::erase_if(m_timers, [](const Timer& t) { return t.token != t.state->timerToken; });
    std::make_heap(m_timers.begin(), m_timers.end(), &LaterTimer);
    m_staleTimers = 0;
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
