/*
 * Turns engine log messages into a bounded list of display lines and draws them as one label. The
 * subscription lasts from OnEnable to OnDisable; each message is split by Log, and the joined text
 * is rebuilt once per message, so OnGUI only has to draw it.
 */
#include "src/launcher/ConsoleToSceen.h"

#include "platform/engine/Application.h"
#include "platform/engine/ImmediateGui.h"

void ConsoleToSceen::OnEnable() {
    if (!m_subscribed) {
        // The subscription holds a handle, not `this`, so a message that arrives after the
        // component is gone is dropped.
        const engine::ObjectPtr<ConsoleToSceen> self(this);
        m_subscription = engine::Log::Subscribe(
            [self](const std::string& text, const std::string& stackTrace, engine::LogType type) {
                if (ConsoleToSceen* console = self.Get()) {
                    console->Log(text, stackTrace, type);
                }
            });
        m_subscribed = true;
    }
}

void ConsoleToSceen::OnDisable() {
    if (m_subscribed) {
        engine::Log::Unsubscribe(m_subscription);
        m_subscribed = false;
    }
}

void ConsoleToSceen::AddLine(std::string_view line) {
    if (static_cast<int>(_lines.size()) >= maxLines) {
        // Reuse the oldest line's buffer for the newest.
        std::string oldest = std::move(_lines.front());
        _lines.erase(_lines.begin());
        oldest.assign(line);
        _lines.push_back(std::move(oldest));
    } else {
        _lines.emplace_back(line);
    }
}

void ConsoleToSceen::Log(std::string_view logString, std::string_view /*stackTrace*/,
                         engine::LogType /*type*/) {
    std::size_t start = 0;
    while (true) {
        const std::size_t end = logString.find('\n', start);
        std::string_view part = logString.substr(
            start, end == std::string_view::npos ? std::string_view::npos : end - start);
        // Pieces of 120 code points; a continuation byte never starts a piece.
        do {
            std::size_t cut = 0;
            int points = 0;
            while (cut < part.size()) {
                const auto byte = static_cast<unsigned char>(part[cut]);
                // Bytes of the form 10xxxxxx continue a code point and are not counted, so the cut
                // falls just before the first byte of code point 121. A line of 250 ASCII
                // characters gives pieces of 120, 120 and 10.
                if ((byte & 0xC0) != 0x80) {
                    if (points == maxLineLength) {
                        break;
                    }
                    ++points;
                }
                ++cut;
            }
            AddLine(part.substr(0, cut));
            part.remove_prefix(cut);
        } while (!part.empty());
        if (end == std::string_view::npos) {
            break;
        }
        start = end + 1;
    }
    _logStr.clear();
    for (std::size_t i = 0; i < _lines.size(); ++i) {
        if (i > 0) {
            _logStr += '\n';
        }
        _logStr += _lines[i];
    }
}

void ConsoleToSceen::OnGUI() {
    // The axes scale separately: on a 2400 x 800 screen sx is 2 and sy is 1, so the text is drawn
    // twice as wide but no taller.
    const float sx = static_cast<float>(engine::Screen::Width()) / 1200.0f;
    const float sy = static_cast<float>(engine::Screen::Height()) / 800.0f;
    engine::ImmediateGui::SetTransform(engine::Matrix4x4::Scale(engine::Vector3(sx, sy, 1.0f)));
    engine::ImmediateGui::Label(engine::Rect{10, 10, 800, 370}, _logStr, engine::TextStyle{30});
}
