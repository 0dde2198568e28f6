// Collects the engine log's lines while it lives, for tests that check what was logged.
#pragma once

#include "platform/engine/Log.h"

#include <string>
#include <string_view>
#include <vector>

namespace foundation_test {

class LogCapture {
public:
    struct Line {
        std::string text;
        engine::LogType type;
    };

    LogCapture() {
        m_id = engine::Log::Subscribe(
            [this](const std::string& text, const std::string&, engine::LogType type) {
                m_lines.push_back({text, type});
            });
    }
    ~LogCapture() { engine::Log::Unsubscribe(m_id); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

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

private:
    engine::Log::SubscriptionId m_id = 0;
    std::vector<Line> m_lines;
};

} // namespace foundation_test
