// Collects the engine log lines written while it lives, for tests that check log texts.
#pragma once

#include "platform/engine/Log.h"

#include <string>
#include <utility>
#include <vector>

class LogCapture {
public:
    LogCapture() {
        m_id = engine::Log::Subscribe(
            [this](const std::string& text, const std::string&, engine::LogType type) {
                lines.emplace_back(type, text);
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

    std::vector<std::pair<engine::LogType, std::string>> lines;

private:
    engine::Log::SubscriptionId m_id = 0;
};
