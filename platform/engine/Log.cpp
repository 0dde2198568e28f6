/*
 * Prints log lines to stderr, if echo is on, and passes them to subscribers. Printing happens at
 * once on the calling thread; a main-thread line is then delivered straight away, while a line
 * from another thread waits for DeliverQueued. Subscribers can therefore see a newer main-thread
 * line before an older queued one. The mutex does not cover the subscriber list, so subscribing,
 * unsubscribing and DeliverQueued belong on the main thread.
 */
#include "platform/engine/Log.h"

#include "platform/engine/TypeName.h"

#include <atomic>
#include <cstdio>
#include <memory>
#include <mutex>
#include <thread>
#include <typeinfo>
#include <vector>

namespace engine {

namespace {

struct Line {
    LogType type;
    std::string text;
    std::string stackTrace;
};

struct Subscriber {
    Log::SubscriptionId id;
    Log::Handler handler;
};

struct LogState {
    std::mutex mutex; // guards queued lines, the main-thread id and stderr printing
    std::vector<Line> queued;
    std::thread::id mainThread;
    bool mainThreadSet = false;
    std::atomic<bool> echo{true};
    // Main thread only:
    std::vector<Subscriber> subscribers;
    Log::SubscriptionId nextId = 1;
    int delivering = 0;
    bool needsCompaction = false;
};

LogState& State() {
    static LogState state;
    return state;
}

void Deliver(LogState& s, const Line& line) {
    ++s.delivering;
    // Subscribers added while delivering wait for the next line.
    const std::size_t count = s.subscribers.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (!s.subscribers[i].handler) {
            continue;
        }
        // Copy: the handler may unsubscribe itself (which empties the slot) while it runs.
        Log::Handler handler = s.subscribers[i].handler;
        try {
            handler(line.text, line.stackTrace, line.type);
        } catch (...) {
            // A failing subscriber must not take the logging caller down with it.
            std::fputs("Log subscriber threw an exception\n", stderr);
        }
    }
    // A handler that logs on the main thread re-enters this function. Only the outermost delivery
    // compacts, since erasing slots in an inner one would shift the outer loop's indices and leave
    // its count too large.
    if (--s.delivering == 0 && s.needsCompaction) {
        std::erase_if(s.subscribers, [](const Subscriber& sub) { return !sub.handler; });
        s.needsCompaction = false;
    }
}

} // namespace

std::string_view ToString(LogType type) noexcept {
    switch (type) {
    case LogType::Error:
        return "Error";
    case LogType::Assert:
        return "Assert";
    case LogType::Warning:
        return "Warning";
    case LogType::Log:
        return "Log";
    case LogType::Exception:
        return "Exception";
    }
    return "Log";
}

void Log::Info(std::string_view text) {
    Write(LogType::Log, text);
}
void Log::Warning(std::string_view text) {
    Write(LogType::Warning, text);
}
void Log::Error(std::string_view text) {
    Write(LogType::Error, text);
}

void Log::Exception(const std::exception& error) {
    Write(LogType::Exception, TypeName(typeid(error)) + ": " + error.what());
}

// Call this only while an exception is being handled: the bare throw rethrows it, and with none
// active the program ends through std::terminate.
void Log::CurrentException() {
    try {
        throw;
    } catch (const std::exception& e) {
        Exception(e);
    } catch (...) {
        Write(LogType::Exception, "unknown exception");
    }
}

void Log::Write(LogType type, std::string_view text, std::string_view stackTrace) {
    LogState& s = State();
    bool onMain;
    {
        std::lock_guard lock(s.mutex);
        // Without an earlier SetMainThread, the first thread to write becomes the main one.
        if (!s.mainThreadSet) {
            s.mainThread = std::this_thread::get_id();
            s.mainThreadSet = true;
        }
        onMain = s.mainThread == std::this_thread::get_id();
        if (s.echo.load(std::memory_order_relaxed)) {
            const std::string_view kind =
                type == LogType::Log ? std::string_view{} : ToString(type);
            // The views need not end in a null character, so their lengths are passed. A warning
            // prints as "Warning: text", a plain log line as its text alone.
            std::fprintf(stderr, "%.*s%s%.*s\n", static_cast<int>(kind.size()), kind.data(),
                         kind.empty() ? "" : ": ", static_cast<int>(text.size()), text.data());
        }
        if (!onMain) {
            s.queued.push_back(Line{type, std::string(text), std::string(stackTrace)});
            return;
        }
    }
    if (s.subscribers.empty()) {
        return;
    }
    // The lock is already released here, because a handler may log again and one thread cannot
    // lock a std::mutex twice.
    Deliver(s, Line{type, std::string(text), std::string(stackTrace)});
}

Log::SubscriptionId Log::Subscribe(Handler handler) {
    LogState& s = State();
    const SubscriptionId id = s.nextId++;
    s.subscribers.push_back(Subscriber{id, std::move(handler)});
    return id;
}

void Log::Unsubscribe(SubscriptionId id) noexcept {
    LogState& s = State();
    for (std::size_t i = 0; i < s.subscribers.size(); ++i) {
        if (s.subscribers[i].id == id) {
            // Erasing during a delivery would shift later slots: with three subscribers, removing
            // the first while the second runs would move the third to index 1, and the loop would
            // go on to index 2, past the end.
            if (s.delivering > 0) {
                s.subscribers[i].handler = nullptr;
                s.needsCompaction = true;
            } else {
                s.subscribers.erase(s.subscribers.begin() + static_cast<std::ptrdiff_t>(i));
            }
            return;
        }
    }
}

void Log::SetEchoToStderr(bool echo) noexcept {
    State().echo.store(echo);
}

void Log::SetMainThread() noexcept {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    s.mainThread = std::this_thread::get_id();
    s.mainThreadSet = true;
}

void Log::DeliverQueued() {
    LogState& s = State();
    // A vector (not a deque): an empty one costs no allocation on the per-frame path.
    std::vector<Line> lines;
    {
        std::lock_guard lock(s.mutex);
        if (s.queued.empty()) {
            return;
        }
        // The swap empties the queue under a short lock, and handlers then run without it. Lines
        // that other threads queue meanwhile wait for the next call.
        lines.swap(s.queued);
    }
    for (const Line& line : lines) {
        Deliver(s, line);
    }
}

} // namespace engine
