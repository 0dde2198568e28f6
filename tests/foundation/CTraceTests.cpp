/*
 * Exercises a trace queue from one thread. A logging call checks the level against the threshold,
 * formats the text and queues a record with its time, file and line; update then hands the queued
 * records to a callback, oldest first. The helpers turn such a drain into a plain list for
 * comparison. Reading through Drain also empties the queue, so a second Drain shows whether
 * anything was left.
 */
#include "platform/base/Errors.h"
#include "src/foundation/CTrace.h"

#include <ctime>
#include <gtest/gtest.h>
#include <stdexcept>
#include <string>
#include <vector>

using namespace UnityGMClient::Network::Utility;

namespace {

// A copy of everything the callback receives. The text arrives by reference, so it is copied to
// stay usable after the callback returns.
struct Delivered {
    TraceDateTime dataTime;
    ETracerLevel level;
    std::string context;
    std::optional<std::string> file;
    int line;
};

std::vector<Delivered> Drain(CTrace& trace) {
    std::vector<Delivered> out;
    trace.update([&](const TraceDateTime& t, ETracerLevel level, const std::string& context,
                     const std::optional<std::string>& file, std::int32_t line) {
        out.push_back({t, level, context, file, line});
    });
    return out;
}

std::vector<ETracerLevel> Levels(const std::vector<Delivered>& records) {
    std::vector<ETracerLevel> levels;
    for (const Delivered& d : records) {
        levels.push_back(d.level);
    }
    return levels;
}

// Local wall-clock time as the platform's time zone gives it.
TraceDateTime LocalClock() {
    const auto now = std::chrono::system_clock::now();
    const std::time_t s = std::chrono::system_clock::to_time_t(now);
    std::tm tm{};
    localtime_r(&s, &tm);
    // The offset from UTC is added to the time itself, so the result reads as local wall-clock
    // time: at UTC+2 it is 7200 seconds ahead. The whole-second value serves only to find the
    // offset; fractions come from the clock reading.
    return TraceDateTime(now.time_since_epoch() + std::chrono::seconds(tm.tm_gmtoff));
}

// Calls run from the lowest level to the highest, with infor ranking above warn. The threshold
// test compares in this order, so the two must stay in step.
void RecordEveryLevel(CTrace& trace) {
    trace.debug("{0}", "d");
    trace.trace("{0}", "t");
    trace.warn("{0}", "w");
    trace.infor("{0}", "i");
    trace.error("{0}", "e");
    trace.fatal("{0}", "f");
}

} // namespace

TEST(CTraceTests, ThresholdKeepsLevelsAtOrAboveIt) {
    using L = ETracerLevel;
    const std::vector<L> all = {L::DEBUG, L::TRACE, L::WARN, L::INFOR, L::ERROR, L::FATAL};
    // Values 0 to 5 are the levels themselves and 6 lies above FATAL, so nothing passes. Threshold
    // 2, for example, drops DEBUG and TRACE and keeps four records.
    for (int threshold = 0; threshold <= 6; ++threshold) {
        CTrace trace;
        trace.Level(static_cast<L>(threshold));
        RecordEveryLevel(trace);
        const std::vector<L> expected(all.begin() + std::min<int>(threshold, 6), all.end());
        EXPECT_EQ(Levels(Drain(trace)), expected) << "threshold " << threshold;
    }
}

TEST(CTraceTests, DefaultThresholdIsDebugAndSharedInstanceIsOne) {
    EXPECT_EQ(CTrace().Level(), ETracerLevel::DEBUG);
    EXPECT_EQ(&CSingleton<CTrace>::Singleton(), &CTrace::Singleton());
}

TEST(CTraceTests, RecordsAreDeliveredOnceOldestFirst) {
    CTrace trace;
    trace.infor("first {0}", 1);
    trace.warn("second {0} {1}", 2, "b");
    trace.error("third {0} {1} {2}", 3, 'c', 4.5);
    const std::vector<Delivered> got = Drain(trace);
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[0].context, "first 1");
    EXPECT_EQ(got[1].context, "second 2 b");
    EXPECT_EQ(got[2].context, "third 3 c 4.5");
    EXPECT_TRUE(Drain(trace).empty());
}

TEST(CTraceTests, RecordCarriesCallersFileLineAndLocalTime) {
    CTrace trace;
    const TraceDateTime before = LocalClock();
    // Must stay directly above the logging call, because it works out that call's line from its
    // own.
    const int line = __LINE__ + 1;
    trace.error("NetReadBuffer GetInt exception = {0}", "out of range");
    const TraceDateTime after = LocalClock();

    const std::vector<Delivered> got = Drain(trace);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].level, ETracerLevel::ERROR);
    EXPECT_EQ(got[0].context, "NetReadBuffer GetInt exception = out of range");
    ASSERT_TRUE(got[0].file.has_value());
    EXPECT_EQ(*got[0].file, __FILE__);
    EXPECT_EQ(got[0].line, line);
    // The bounds are inclusive, since two clock readings close together may be equal.
    EXPECT_LE(before, got[0].dataTime);
    EXPECT_LE(got[0].dataTime, after);
}

TEST(CTraceTests, ArgumentListFormIncludingNoArguments) {
    CTrace trace;
    TraceArgs args;
    args.push_back(std::string("x"));
    args.push_back(7);
    // Places may repeat and come in any order: with "x" and 7 this gives "7x7". The next call uses
    // only the first argument, so a surplus one is no error.
    trace.debug("{1}{0}{1}", args);
    trace.fatal("{0}", args);
    // Doubled braces shrink to single ones even without arguments, so this form passes through the
    // formatter too.
    trace.warn("no arguments {{0}}");
    trace.trace(std::string("from a std::string {0}"), 1);
    std::vector<std::string> texts;
    for (const Delivered& d : Drain(trace)) {
        texts.push_back(d.context);
    }
    EXPECT_EQ(texts,
              (std::vector<std::string>{"7x7", "x", "no arguments {0}", "from a std::string 1"}));
}

TEST(CTraceTests, MissingTextArgumentIsWrittenAsEmptyText) {
    CTrace trace;
    const char* missing = nullptr;
    char* missingMutable = nullptr;
    char buffer[] = "kept";
    trace.error("[{0}]", missing);
    trace.warn("[{0}|{1}]", missingMutable, static_cast<char*>(buffer));
    // A null text keeps its place in the argument list; if it were dropped, {2} would no longer
    // find the 3.
    trace.infor("[{1}{0}{2}]", "a", missing, 3);
    std::vector<std::string> texts;
    for (const Delivered& d : Drain(trace)) {
        texts.push_back(d.context);
    }
    EXPECT_EQ(texts, (std::vector<std::string>{"[]", "[|kept]", "[a3]"}));
}

TEST(CTraceTests, FormatThatDoesNotFitFailsAndQueuesNothing) {
    CTrace trace;
    // Four ways to fail: an index past the last argument, a brace left open, a place without an
    // index, and a null format. The cast in the last one makes the null a format text.
    EXPECT_THROW(trace.error("{1}", "only one"), engine::FormatException);
    EXPECT_THROW(trace.error("{0"), engine::FormatException);
    EXPECT_THROW(trace.error("{}", 1), engine::FormatException);
    EXPECT_THROW(trace.error(static_cast<const char*>(nullptr), 1), engine::ArgumentNullException);
    TraceArgs empty;
    EXPECT_THROW(trace.fatal("{0}", empty), engine::FormatException);
    // Formatting comes before queueing, so a failed call leaves no half-made record behind.
    EXPECT_TRUE(Drain(trace).empty());
}

TEST(CTraceTests, FilteredRecordIsNotFormatted) {
    CTrace trace;
    trace.Level(ETracerLevel::ERROR);
    // There is no sixth argument, so formatting this would throw. Silence shows that the level is
    // checked first.
    EXPECT_NO_THROW(trace.warn("{5} never formatted", 1));
    EXPECT_TRUE(Drain(trace).empty());
}

TEST(CTraceTests, ThrowingCallbackLosesOnlyTheRecordBeingDelivered) {
    CTrace trace;
    trace.infor("{0}", "a");
    trace.infor("{0}", "b");
    trace.infor("{0}", "c");
    int calls = 0;
    EXPECT_THROW(trace.update([&](const TraceDateTime&, ETracerLevel, const std::string&,
                                  const std::optional<std::string>&, std::int32_t) {
        // The second record is already off the queue when its callback throws, so it is lost; the
        // drain stops there and "c" waits for the next one.
        if (++calls == 2) {
            throw std::runtime_error("callback failed");
        }
    }),
                 std::runtime_error);
    const std::vector<Delivered> rest = Drain(trace);
    ASSERT_EQ(rest.size(), 1u);
    EXPECT_EQ(rest[0].context, "c");
}

TEST(CTraceTests, RecordMadeByCallbackIsDeliveredBySameDrain) {
    CTrace trace;
    trace.infor("{0}", "outer1");
    trace.infor("{0}", "outer2");
    std::vector<std::string> seen;
    trace.update([&](const TraceDateTime&, ETracerLevel, const std::string& context,
                     const std::optional<std::string>&, std::int32_t) {
        seen.push_back(context);
        // Only one text triggers a new record. Logging on every call would feed the queue forever
        // and the drain would not end.
        if (context == "outer1") {
            trace.warn("{0}", "inner");
        }
    });
    // The new record goes to the back of the queue, behind "outer2", and the running drain still
    // reaches it.
    EXPECT_EQ(seen, (std::vector<std::string>{"outer1", "outer2", "inner"}));
    EXPECT_TRUE(Drain(trace).empty());
}

TEST(CTraceTests, EmptyCallbackIsAnErrorOnlyWhenThereIsSomethingToDeliver) {
    CTrace trace;
    EXPECT_NO_THROW(trace.update(nullptr));
    trace.infor("{0}", "kept");
    // The callback is checked before a record is taken off, so unlike with a throwing callback
    // nothing is lost.
    EXPECT_THROW(trace.update(nullptr), engine::ArgumentNullException);
    const std::vector<Delivered> got = Drain(trace);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].context, "kept");
}
