// Runs the frame-stepped tasks of one World: starts them on their host behaviours, resumes them
// once per frame when their wait is over, and ends them when stopped, when their host is
// disabled, deactivated or destroyed, or when they throw (logged). Engine-internal: tasks are
// started through Behaviour::StartTask. Steady-state waiting allocates nothing.
#pragma once

#include "platform/engine/Task.h"

#include <memory>
#include <vector>

namespace engine {

class Behaviour;

struct TaskState {
    Task::Handle handle;
    TaskScheduler* scheduler = nullptr;
    Behaviour* host = nullptr;
    std::uint32_t index = 0;
    std::uint32_t orderSlot = 0;
    std::uint32_t generation = 0;
    // The current wait (see Wait): kind, frame it began, due time, predicate, awaited task.
    Wait::Kind wait = Wait::Kind::NextFrame;
    int waitFrame = 0;
    double dueTime = 0.0;
    const std::function<bool()>* predicate = nullptr;
    TaskRef awaited;
    // Tasks waiting for this one; continued at once when it finishes.
    std::vector<TaskRef> waiters;
    bool live = false;
    bool running = false;
    bool stopped = false;
};

class TaskScheduler {
public:
    TaskScheduler();
    ~TaskScheduler();
    TaskScheduler(const TaskScheduler&) = delete;
    TaskScheduler& operator=(const TaskScheduler&) = delete;

    // Runs the task at once up to its first wait. A host whose object is not active in the
    // hierarchy (or that is being destroyed) cannot run tasks: logged, and nothing runs.
    TaskRef Start(Behaviour& host, Task task);
    void Stop(TaskRef task) noexcept;
    void StopAll(Behaviour& host) noexcept;
    bool IsRunning(TaskRef task) const noexcept;
    Behaviour* HostOf(TaskRef task) const noexcept;
    // Resumes every task whose wait is over, in start order.
    void ResumeReady();
    std::size_t RunningCount() const noexcept { return m_liveCount; }

    // Called by the awaitables from inside a suspending task.
    void BeginWait(TaskState& state, const Wait& wait) noexcept;

private:
    TaskState* Resolve(TaskRef task) const noexcept;
    bool IsReady(TaskState& state);
    void Resume(TaskState& state);
    void Release(TaskState& state) noexcept;
    void Compact() noexcept;

    std::vector<std::unique_ptr<TaskState>> m_slots;
    std::vector<std::uint32_t> m_free;
    std::vector<TaskState*> m_order;
    std::size_t m_orderHoles = 0;
    std::size_t m_liveCount = 0;
    int m_walking = 0;
};

} // namespace engine
