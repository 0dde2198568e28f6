// Collects the engine log lines written while it lives, for tests that check log texts: by kind
// (Texts, `lines`) or by prefix (Lines, StartingWith).
#pragma once

#include "platform/engine/Log.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

class LogCapture {
public:
    struct Line {
        std::string text;
        engine::LogType type;
    };

    LogCapture() {
        m_id = engine::Log::Subscribe(
            [this](const std::string& text, const std::string&, engine::LogType type) {
                lines.emplace_back(type, text);
                m_lines.push_back({text, type});
            });
    }
    ~LogCapture() { engine::Log::Unsubscribe(m_id); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<std::string> Texts(engine::LogType type) const {
        std::vector<std::string> out;
        for (const auto& [t, text] : lines) {
            if (t == type) {
                out.push_back(text);
            }
        }
        return out;
    }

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

    std::vector<std::pair<engine::LogType, std::string>> lines;

private:
    engine::Log::SubscriptionId m_id = 0;
    std::vector<Line> m_lines;
};

namespace foundation_test {
using ::LogCapture;
} // namespace foundation_test
