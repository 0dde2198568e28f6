// The on-screen log view: while enabled it keeps the last 50 display lines of the engine's log
// (each message split at its line breaks, lines longer than 120 characters cut into pieces) and
// draws them in the top-left corner with the immediate-mode GUI, laid out for a 1200 x 800
// screen. Placed in scenes and templates; nothing in the system calls it. (The launcher's
// LogConsole is the testers' console, a different thing.) Main thread only.
#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/Log.h"

#include <string>
#include <string_view>
#include <vector>

class ConsoleToSceen : public engine::Behaviour {
public:
    static constexpr int maxLines = 50;
    // Characters per display line: code points of the UTF-8 text, never cut inside one.
    static constexpr int maxLineLength = 120;

    // One engine log message; only its text is used.
    void Log(std::string_view logString, std::string_view stackTrace, engine::LogType type);

    const std::string& LogStr() const noexcept { return _logStr; }
    const std::vector<std::string>& Lines() const noexcept { return _lines; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnGUI() override;

private:
    void AddLine(std::string_view line);

    // The kept lines joined by "\n": the text drawn.
    std::string _logStr;
    // The kept display lines, oldest first.
    std::vector<std::string> _lines;
    engine::Log::SubscriptionId m_subscription = 0;
    bool m_subscribed = false;
};
