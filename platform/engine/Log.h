// The engine log: information, warning and error lines (and caught exceptions), printed to stderr
// by default and delivered to subscribers in subscription order. Any thread may log; subscribers
// are always called on the main thread (lines from other threads wait for the next frame).
#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <string>
#include <string_view>

namespace engine {

enum class LogType { Error = 0, Assert = 1, Warning = 2, Log = 3, Exception = 4 };

// "Error", "Assert", "Warning", "Log", "Exception".
std::string_view ToString(LogType type) noexcept;

class Log {
public:
    using Handler =
        std::function<void(const std::string& text, const std::string& stackTrace, LogType type)>;
    using SubscriptionId = std::uint64_t;

    static void Info(std::string_view text);
    static void Warning(std::string_view text);
    static void Error(std::string_view text);
    // An error line made of the exception's type and message ("Type: message").
    static void Exception(const std::exception& error);
    // The exception currently being handled (inside a catch block); unknown ones are named so.
    static void CurrentException();
    static void Write(LogType type, std::string_view text, std::string_view stackTrace = {});

    // Handlers are called in subscription order; a handler may subscribe or unsubscribe others
    // (changes take effect from the next line).
    static SubscriptionId Subscribe(Handler handler);
    static void Unsubscribe(SubscriptionId id) noexcept;

    // Printing to stderr (on by default).
    static void SetEchoToStderr(bool echo) noexcept;
    // The thread whose lines are delivered at once; set by the Player (default: the first thread
    // that logs). Lines logged elsewhere are queued.
    static void SetMainThread() noexcept;
    // Delivers queued lines from other threads; the Player calls this at the start of each frame.
    static void DeliverQueued();
};

} // namespace engine
