// Runs the frame-stepped tasks of one World: starts them on their host behaviours, resumes them
// once per frame when their wait is over, and ends them when stopped, when their host is
// disabled, deactivated or destroyed, or when they throw (logged). Engine-internal: tasks are
// started through Behaviour::StartTask. Steady-state waiting allocates nothing.
//
// Tasks whose wait must be looked at each frame (next frame, a condition, another task) are kept
// in start order and checked once per frame; timed waits sit in a queue ordered by due time and
// cost nothing per frame until due. Due tasks still resume in start order among all the tasks
// that resume in that frame.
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
    // Position in the per-frame list, or kNotListed while the task sits in the timer queue.
    std::uint32_t orderSlot = 0;
    std::uint32_t generation = 0;
    // Start order: one number per started task, increasing.
    std::uint64_t sequence = 0;
    // Names the task's current entry in the timer queue; bumped when it leaves the queue.
    std::uint32_t timerToken = 0;
    bool queued = false; // has an entry in the timer queue
    // The host's tasks, in start order (Behaviour keeps the ends).
    TaskState* hostPrev = nullptr;
    TaskState* hostNext = nullptr;
    // The current wait (see Wait): kind, frame it began, due time, predicate, awaited task.
    Wait::Kind wait = Wait::Kind::NextFrame;
    int waitFrame = 0;
    double dueTime = 0.0;
    const std::function<bool()>* predicate = nullptr;
    TaskRef awaited;
    // Tasks waiting for this one; continued at once when it finishes.
    std::vector<TaskRef> waiters;
    // The task whose `co_await` runs this one as its child: it receives this task's error.
    TaskRef parent;
    // The error of the child this task awaits, rethrown when the task resumes.
    std::exception_ptr childError;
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
    // Start for the child of `parent`'s `co_await`: an error that ends the child is handed to
    // the parent (TaskState::childError) instead of being logged, while the parent waits for it.
    TaskRef StartChild(TaskState& parent, Task child);
    void Stop(TaskRef task) noexcept;
    void StopAll(Behaviour& host) noexcept;
    bool IsRunning(TaskRef task) const noexcept;
    Behaviour* HostOf(TaskRef task) const noexcept;
    // Resumes every task whose wait is over, in start order.
    void ResumeReady();
    std::size_t RunningCount() const noexcept { return m_liveCount; }

    // Called by the awaitables from inside a suspending task.
    void BeginWait(TaskState& state, const Wait& wait) noexcept;

    // Tasks in a timed wait (queued or not yet resumed).
    std::size_t TimedCount() const noexcept { return m_timers.size() - m_staleTimers; }

private:
    static constexpr std::uint32_t kNotListed = ~std::uint32_t{0};

    // One timed wait: the task, the token it had when it began waiting, and when it is due.
    struct Timer {
        double due;
        std::uint64_t sequence;
        TaskState* state;
        std::uint32_t token;
    };
    // Orders the heap so that the earliest due (then the earliest started) is on top.
    static bool LaterTimer(const Timer& a, const Timer& b) noexcept {
        return a.due != b.due ? a.due > b.due : a.sequence > b.sequence;
    }

    TaskRef Start(Behaviour& host, Task task, TaskRef parent);
    TaskState* Resolve(TaskRef task) const noexcept;
    // Hands the error of a finished task to its awaiting parent, or logs it when none is left.
    void PassOnError(TaskState& state);
    bool IsReady(TaskState& state);
    void Resume(TaskState& state);
    void Release(TaskState& state) noexcept;
    void Compact() noexcept;
    void List(TaskState& state);
    void Unlist(TaskState& state) noexcept;
    // Moves the timers that are due this frame into m_due, in start order.
    void TakeDueTimers();
    void ResumeDue(const Timer& timer);
    // Puts the tasks that left the timer queue this frame back into the per-frame list.
    void RejoinList();
    void DropStaleTimers() noexcept;

    std::vector<std::unique_ptr<TaskState>> m_slots;
    std::vector<std::uint32_t> m_free;
    std::vector<TaskState*> m_order; // tasks checked each frame, start order
    std::size_t m_orderHoles = 0;
    std::vector<Timer> m_timers; // min-heap by due time
    std::size_t m_staleTimers = 0;
    // Scratch, kept between frames: due timers, timers not due before the next frame, tasks to
    // list again, and the merged list.
    std::vector<Timer> m_due;
    std::vector<Timer> m_notYet;
    std::vector<std::pair<TaskState*, std::uint32_t>> m_rejoin; // task and its generation
    std::vector<TaskState*> m_merged;
    std::uint64_t m_nextSequence = 1;
    std::size_t m_liveCount = 0;
    int m_walking = 0;
};

} // namespace engine
