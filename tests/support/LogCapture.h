// Captures of the engine log for tests that check what was logged. LogSubscription is the bare
// subscription (with the stderr echo optionally off); LogCapture keeps every line with its type.
// Header-only, shared by the test folders.
#pragma once

#include "platform/engine/Log.h"

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace testsupport {

// Calls the handler for every log line while it lives. quiet turns the log's stderr echo off
// for that time.
class LogSubscription {
public:
    using Handler =
        std::function<void(const std::string& text, const std::string& stack, engine::LogType)>;

    explicit LogSubscription(Handler handler, bool quiet = false) : m_quiet(quiet) {
        m_id = engine::Log::Subscribe(std::move(handler));
        if (m_quiet) {
            engine::Log::SetEchoToStderr(false);
        }
    }
    ~LogSubscription() {
        engine::Log::Unsubscribe(m_id);
        if (m_quiet) {
            engine::Log::SetEchoToStderr(true);
        }
    }
    LogSubscription(const LogSubscription&) = delete;
    LogSubscription& operator=(const LogSubscription&) = delete;

private:
    engine::Log::SubscriptionId m_id = 0;
    bool m_quiet;
};

// Collects every line of the engine log, with its type, while it lives.
class LogCapture {
public:
    struct Line {
        std::string text;
        engine::LogType type;
    };

    LogCapture()
        : m_subscription([this](const std::string& text, const std::string&, engine::LogType type) {
              m_lines.push_back({text, type});
          }) {}

    const std::vector<Line>& Lines() const { return m_lines; }

    // Lines that begin with `prefix`.
    std::vector<Line> StartingWith(std::string_view prefix) const {
        std::vector<Line> out;
        for (const Line& line : m_lines) {
            if (line.text.rfind(prefix, 0) == 0) {
                out.push_back(line);
            }
        }
        return out;
    }

    // The texts of the lines of one type.
    std::vector<std::string> Texts(engine::LogType type) const {
        std::vector<std::string> out;
        for (const Line& line : m_lines) {
            if (line.type == type) {
                out.push_back(line.text);
            }
        }
        return out;
    }

private:
    // Before the subscription, so that it outlives the handler that fills it.
    std::vector<Line> m_lines;
    LogSubscription m_subscription;
};

} // namespace testsupport
