// The levelled trace queue of the message layer. Any thread records formatted messages with a
// level and the caller's source file and line; the queue's user drains it into a callback when
// it chooses (update). The single shared instance is CSingleton<CTrace>::Singleton().
#pragma once

#include "src/foundation/CSingleton.h"
#include "src/foundation/CallSite.h"
#include "src/foundation/ETracerLevel.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <deque>
#include <fmt/args.h>
#include <fmt/format.h>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace UnityGMClient::Network::Utility {

// Local wall-clock date and time (the time zone's offset already applied).
using TraceDateTime = std::chrono::local_time<std::chrono::system_clock::duration>;

// Receives one drained record: date and time, level, message, file, line (message before file).
// The file is empty when the record came without a source file.
using TraceUpdateCallback = std::function<void(
    const TraceDateTime& a_dataTime, ETracerLevel a_level, const std::string& a_context,
    const std::optional<std::string>& a_file, std::int32_t a_line)>;

// An argument list built at run time for the list forms of the recording operations.
using TraceArgs = fmt::dynamic_format_arg_store<fmt::format_context>;

// A composite format text together with the place it was written. Made implicitly from the text
// at the call site, so the caller's file and line come for free, without walking the stack.
class TraceFormat {
public:
    TraceFormat(const char* a_format,
                foundation::CallSite where = foundation::CallSite::current()) noexcept
        : m_text(a_format == nullptr ? std::optional<std::string_view>()
                                     : std::optional<std::string_view>(a_format)),
          m_where(where) {}
    TraceFormat(std::string_view a_format,
                foundation::CallSite where = foundation::CallSite::current()) noexcept
        : m_text(a_format), m_where(where) {}
    TraceFormat(const std::string& a_format,
                foundation::CallSite where = foundation::CallSite::current()) noexcept
        : m_text(std::string_view(a_format)), m_where(where) {}

    // Empty for an absent (null) text.
    const std::optional<std::string_view>& Text() const noexcept { return m_text; }
    const foundation::CallSite& Where() const noexcept { return m_where; }

private:
    std::optional<std::string_view> m_text;
    foundation::CallSite m_where;
};

class CTrace : public CSingleton<CTrace> {
public:
    // One queued record.
    struct CTracerItem {
        TraceDateTime m_dataTime; // local date and time at which it was queued
        ETracerLevel m_level = ETracerLevel::DEBUG;
        std::optional<std::string> m_file; // caller's source file; empty without source information
        std::int32_t m_line = 0;           // caller's source line; 0 without source information
        std::string m_context;             // the formatted message
    };

    CTrace() = default;
    CTrace(const CTrace&) = delete;
    CTrace& operator=(const CTrace&) = delete;

    // Threshold: a record is made when its level is at least this. Default DEBUG; MAX silences
    // everything. Read and written without the queue's lock.
    ETracerLevel Level() const noexcept { return m_tracerLevel.load(std::memory_order_relaxed); }
    void Level(ETracerLevel value) noexcept {
        m_tracerLevel.store(value, std::memory_order_relaxed);
    }

    // Recording operations: a composite format text ("{0}", "{1}", "{2}") and its arguments,
    // either given directly or as a list built at run time; a null C text given directly is
    // written as empty text. A text that does not fit its arguments throws
    // engine::FormatException (engine::ArgumentNullException for an absent text) and queues
    // nothing.
    template <typename... A> void debug(TraceFormat a_format, const A&... a_args) {
        Record(ETracerLevel::DEBUG, a_format, a_args...);
    }
    void debug(TraceFormat a_format, const TraceArgs& a_args) {
        RecordList(ETracerLevel::DEBUG, a_format, a_args);
    }
    template <typename... A> void trace(TraceFormat a_format, const A&... a_args) {
        Record(ETracerLevel::TRACE, a_format, a_args...);
    }
    void trace(TraceFormat a_format, const TraceArgs& a_args) {
        RecordList(ETracerLevel::TRACE, a_format, a_args);
    }
    template <typename... A> void warn(TraceFormat a_format, const A&... a_args) {
        Record(ETracerLevel::WARN, a_format, a_args...);
    }
    void warn(TraceFormat a_format, const TraceArgs& a_args) {
        RecordList(ETracerLevel::WARN, a_format, a_args);
    }
    template <typename... A> void infor(TraceFormat a_format, const A&... a_args) {
        Record(ETracerLevel::INFOR, a_format, a_args...);
    }
    void infor(TraceFormat a_format, const TraceArgs& a_args) {
        RecordList(ETracerLevel::INFOR, a_format, a_args);
    }
    template <typename... A> void error(TraceFormat a_format, const A&... a_args) {
        Record(ETracerLevel::ERROR, a_format, a_args...);
    }
    void error(TraceFormat a_format, const TraceArgs& a_args) {
        RecordList(ETracerLevel::ERROR, a_format, a_args);
    }
    template <typename... A> void fatal(TraceFormat a_format, const A&... a_args) {
        Record(ETracerLevel::FATAL, a_format, a_args...);
    }
    void fatal(TraceFormat a_format, const TraceArgs& a_args) {
        RecordList(ETracerLevel::FATAL, a_format, a_args);
    }

    // Drains the queue oldest first into the callback, holding the queue's lock throughout (the
    // callbacks included). The lock is re-entrant: a record the callback makes on this thread is
    // delivered by the same drain; other threads' records wait for the drain to end. An error
    // thrown by the callback ends the drain; the record being delivered is gone and the rest stay
    // queued. An empty callback with records queued throws engine::ArgumentNullException and
    // takes nothing out.
    void update(const TraceUpdateCallback& a_traceUpdateCb);

private:
    template <typename... A>
    void Record(ETracerLevel level, const TraceFormat& format, const A&... args) {
        // The threshold test comes first: a filtered record costs one comparison.
        if (m_tracerLevel.load(std::memory_order_relaxed) > level) {
            return;
        }
        Queue(level, format, fmt::make_format_args(Printable(args)...));
    }
    // A missing C text is written as empty text, the way composite formatting writes a missing
    // value, instead of failing the record (fmt refuses null string pointers).
    template <typename A> static const A& Printable(const A& arg) noexcept { return arg; }
    static std::string_view Printable(const char* arg) noexcept {
        return arg == nullptr ? std::string_view() : std::string_view(arg);
    }
    static std::string_view Printable(char* arg) noexcept {
        return Printable(static_cast<const char*>(arg));
    }
    void RecordList(ETracerLevel level, const TraceFormat& format, const TraceArgs& args) {
        if (m_tracerLevel.load(std::memory_order_relaxed) > level) {
            return;
        }
        Queue(level, format, args);
    }

    // Formats the message and queues it with the caller's file and line.
    void Queue(ETracerLevel level, const TraceFormat& format, fmt::format_args args);
    void _trace(ETracerLevel a_level, std::string a_context, std::optional<std::string> a_file,
                std::int32_t a_line);

    std::atomic<ETracerLevel> m_tracerLevel{ETracerLevel::DEBUG};
    // Guards m_traceQueue; re-entrant so that a drain callback may record.
    std::recursive_mutex m_traceQueueLock;
    std::deque<CTracerItem> m_traceQueue;
};

} // namespace UnityGMClient::Network::Utility
