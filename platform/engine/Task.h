// Frame-stepped tasks written as C++20 coroutines. A function returning Task is started on a
// host behaviour (Behaviour::StartTask); it runs at once up to its first wait, and the Player
// resumes it once its wait is over, after the frame's Update hooks and before LateUpdate.
//
//   Task Blink(ObjectPtr<GameObject> target) {
//       co_await WaitForSeconds(0.5f);        // scaled time
//       target->SetActive(false);
//       co_await NextFrame();
//       auto sent = WaitUntil([&] { return request.IsDone(); });
//       co_await sent;                         // name a wait that holds a lambda (see below)
//       co_await Fade(target);                 // runs another task on the same host, waits for it
//   }
//
// A child task awaited this way that throws makes its `co_await` throw the same error in the
// parent. A task started on its own (StartTask), or waited for through its TaskRef, that ends in
// an error is logged and ends alone.
//
// Every wait lasts at least until the next frame, except waiting for a task that has already
// ended. A task waiting for another continues in the same frame in which the other finishes.
// Pass what a task needs as parameters (copied into its frame): a coroutine lambda's captures
// live in the lambda object, which usually dies before the task does. g++ 12 can destroy a lambda
// written inside a co_await expression too early; give such a wait a name first, as above.
#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace engine {

struct TaskState;
class TaskScheduler;

// Names a started task; reads as not running once the task has ended or was stopped.
class TaskRef {
public:
    TaskRef() noexcept = default;
    bool IsRunning() const noexcept;
    explicit operator bool() const noexcept { return IsRunning(); }
    friend bool operator==(const TaskRef&, const TaskRef&) = default;

private:
    friend class TaskScheduler;
    TaskRef(std::uint32_t index, std::uint32_t generation) noexcept
        : m_index(index), m_generation(generation) {}
    std::uint32_t m_index = 0;
    std::uint32_t m_generation = 0;
};

class Task {
public:
    struct promise_type {
        TaskState* state = nullptr;
        std::exception_ptr error;

        Task get_return_object() noexcept {
            return Task(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        // Suspended until the scheduler starts it, so that the first step runs on its host.
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Task() noexcept = default;
    Task(Task&& other) noexcept : m_handle(std::exchange(other.m_handle, {})) {}
    Task& operator=(Task&& other) noexcept {
        if (this != &other) {
            Discard();
            m_handle = std::exchange(other.m_handle, {});
        }
        return *this;
    }
    ~Task() { Discard(); }

    bool IsValid() const noexcept { return static_cast<bool>(m_handle); }

    // `co_await Child()` inside a task: starts the child on the same host and waits for it.
    struct ChildAwaiter;
    ChildAwaiter operator co_await() && noexcept;

private:
    friend class TaskScheduler;
    explicit Task(Handle handle) noexcept : m_handle(handle) {}
    void Discard() noexcept {
        if (m_handle) {
            m_handle.destroy();
            m_handle = {};
        }
    }
    Handle m_handle;
};

// The child's error, when it ends with one, is rethrown in the parent at this co_await: a
// parent that does not catch it ends with it in turn, and only the outermost task logs it.
struct Task::ChildAwaiter {
    Task child;
    Handle parent;
    bool await_ready() const noexcept { return !child.IsValid(); }
    bool await_suspend(Handle waiting);
    void await_resume() const;
};
inline Task::ChildAwaiter Task::operator co_await() && noexcept {
    return ChildAwaiter{std::move(*this), {}};
}

// What a task waits for. Made by the helpers below; also usable as a value chosen at run time.
struct Wait {
    enum class Kind : std::uint8_t { NextFrame, Seconds, Until, Task };

    Kind kind = Kind::NextFrame;
    float seconds = 0.0f;            // Seconds: scaled seconds from the moment of waiting
    std::function<bool()> predicate; // Until: tested once per frame from the next frame on
    TaskRef task;                    // Task: until that task has ended

    bool await_ready() const noexcept { return kind == Kind::Task && !task.IsRunning(); }
    void await_suspend(Task::Handle waiting) const noexcept;
    void await_resume() const noexcept {}
};

inline Wait NextFrame() noexcept {
    return Wait{};
}
inline Wait WaitForSeconds(float seconds) noexcept {
    Wait w;
    w.kind = Wait::Kind::Seconds;
    w.seconds = seconds;
    return w;
}
inline Wait WaitUntil(std::function<bool()> predicate) noexcept {
    Wait w;
    w.kind = Wait::Kind::Until;
    w.predicate = std::move(predicate);
    return w;
}
inline Wait WaitForTask(TaskRef task) noexcept {
    Wait w;
    w.kind = Wait::Kind::Task;
    w.task = task;
    return w;
}
// `co_await someTaskRef` waits until that task has ended.
inline Wait operator co_await(TaskRef task) noexcept {
    return WaitForTask(task);
}

} // namespace engine
