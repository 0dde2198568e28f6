// The player's terminal view of the UI: once per frame it reads what a person would see on the
// screen - the first active progress bar with its label, then the texts of the other visible
// labels in hierarchy order (a loading screen's tip and message, a message box) - and writes it
// as one status line to stderr, only when it changed. On a terminal the line is redrawn in
// place and the view takes over the engine log's echo, printing log lines above the status line
// (the echo is switched back on when the view ends); once nothing is left to see, the last state
// stays as an ordinary line and is not drawn again. Elsewhere it stays quiet unless forced, and
// then prints each change as a plain line.
// The headless player creates one (Attach) for its run; it knows nothing of the screens it shows.
#pragma once

#include "platform/engine/Log.h"
#include "platform/engine/Player.h"

#include <cstdio>
#include <memory>
#include <string>

namespace ui {

class UIProgressBar;
class UILabel;

class LoadingStatusView {
public:
    struct Options {
        // Where the line goes (default stderr); must outlive the view.
        std::FILE* out = stderr;
        // Print plain lines when `out` is not a terminal (default: stay quiet then).
        bool forcePlainLines = false;
        // Characters of the drawn bar (default 24).
        int barWidth = 24;
    };

    LoadingStatusView();
    explicit LoadingStatusView(Options options);
    // Finishes the line (see Finish).
    ~LoadingStatusView();
    LoadingStatusView(const LoadingStatusView&) = delete;
    LoadingStatusView& operator=(const LoadingStatusView&) = delete;

    // The one-call wiring for the player: a view whose Update runs at the start of every frame
    // of `player` (showing what the previous frame left). Destroy it before the player; its
    // destructor shows the last state, removes the hook and ends the line.
    static std::unique_ptr<LoadingStatusView> Attach(engine::Player& player, Options options);
    static std::unique_ptr<LoadingStatusView> Attach(engine::Player& player);

    // Reads the UI of the loaded scenes and writes the line when it changed. Cheap when nothing
    // changed: no allocation once the line's buffers have grown.
    void Update();
    // Ends a line drawn in place with a line break, so that later output starts on a new line.
    void Finish();

    // Whether anything is written at all (a terminal, or forced plain lines).
    bool IsActive() const noexcept { return m_mode != Mode::Quiet; }
    // The current line, without control characters and before any cut to the terminal width.
    const std::string& Line() const noexcept { return m_line; }

private:
    enum class Mode { Quiet, InPlace, PlainLines };

    void Compose();
    void Visit(const engine::Transform& transform, bool insideBar);
    void AppendText(const UILabel& label);
    void Write(const std::string& line);
    void WriteLogLine(const std::string& text, engine::LogType type);
    std::size_t TerminalColumns() const;

    Options m_options;
    Mode m_mode = Mode::Quiet;
    std::string m_raw;     // the line from the texts as they are
    std::string m_lastRaw; // m_raw of the last change
    std::string m_line;    // m_raw made safe for a terminal
    std::string m_shown;   // the line last written
    std::string m_cut;     // the line cut to the terminal's width
    std::string m_output;  // the bytes of one write
    bool m_drawn = false;  // an in-place line is on the terminal
    // Set while composing: the bar found, whether its label is taken, the label texts.
    const UIProgressBar* m_bar = nullptr;
    bool m_barLabelTaken = false;
    std::string m_barLabel;
    std::string m_texts;
    engine::Player* m_player = nullptr;
    engine::Player::FrameHookId m_hook = 0;
    engine::Log::SubscriptionId m_logSubscription = 0;
};

} // namespace ui
