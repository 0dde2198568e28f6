/*
 * Awake subscribes a handler that turns engine log messages into text lines in a bounded queue,
 * and OnDestroy gives the same subscription id back.
 */
#include "src/launcher/LogConsole.h"

void LogConsole::Awake() {
    engine::Log::Info("In-game log console created");
    const engine::ObjectPtr<LogConsole> self(this);
    m_subscription = engine::Log::Subscribe(
        [self](const std::string& text, const std::string&, engine::LogType type) {
            if (!self) {
                return;
            }
            LogConsole& console = *self;
            console.m_lines.push_back(std::string(engine::ToString(type)) + ": " + text);
            // With m_maxLines 2 a third line pushes out the first; with 0 the line just added goes
            // too.
            while (console.m_lines.size() > console.m_maxLines) {
                console.m_lines.pop_front();
            }
        });
}

void LogConsole::OnDestroy() {
    engine::Log::Unsubscribe(m_subscription);
}
