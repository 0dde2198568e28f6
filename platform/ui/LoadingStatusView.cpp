#include "platform/ui/LoadingStatusView.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/ImmediateGui.h"
#include "platform/engine/Scene.h"
#include "platform/ui/TerminalText.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIProgressBar.h"

#include <cmath>
#include <sys/ioctl.h>
#include <unistd.h>

namespace ui {
namespace {

constexpr std::string_view kSeparator = "  |  ";
// Return to the line's start and clear it.
constexpr std::string_view kClearLine = "\r\x1b[K";
// Columns assumed when the terminal does not say.
constexpr std::size_t kDefaultColumns = 80;

} // namespace

LoadingStatusView::LoadingStatusView() : LoadingStatusView(Options{}) {}

LoadingStatusView::LoadingStatusView(Options options) : m_options(options) {
    if (m_options.barWidth < 1) {
        m_options.barWidth = 1;
    }
    if (m_options.out != nullptr && ::isatty(::fileno(m_options.out)) == 1) {
        m_mode = Mode::InPlace;
        // Log lines would otherwise be printed over the status line; print them above it.
        engine::Log::SetEchoToStderr(false);
        m_logSubscription =
            engine::Log::Subscribe([this](const std::string& text, const std::string&,
                                          engine::LogType type) { WriteLogLine(text, type); });
    } else if (m_options.out != nullptr && m_options.forcePlainLines) {
        m_mode = Mode::PlainLines;
    }
}

LoadingStatusView::~LoadingStatusView() {
    if (m_player != nullptr && engine::Player::Current() == m_player) {
        Update();
        m_player->RemoveFrameHook(m_hook);
    }
    Finish();
    if (m_logSubscription != 0) {
        engine::Log::Unsubscribe(m_logSubscription);
        engine::Log::SetEchoToStderr(true);
    }
}

std::unique_ptr<LoadingStatusView> LoadingStatusView::Attach(engine::Player& player,
                                                             Options options) {
    auto view = std::make_unique<LoadingStatusView>(options);
    LoadingStatusView* raw = view.get();
    view->m_player = &player;
    view->m_hook = player.AddFrameHook([raw] { raw->Update(); });
    return view;
}

std::unique_ptr<LoadingStatusView> LoadingStatusView::Attach(engine::Player& player) {
    return Attach(player, Options{});
}

void LoadingStatusView::Update() {
    if (m_mode == Mode::Quiet) {
        return;
    }
    // Composed from the raw texts first: comparing them is cheap, making them safe is not.
    Compose();
    if (m_raw == m_lastRaw) {
        return;
    }
    m_lastRaw = m_raw;
    m_line.clear();
    terminal_text::AppendSanitized(m_line, m_raw);
    if (m_line == m_shown) {
        return;
    }
    if (m_line.empty() && m_mode == Mode::InPlace) {
        // The screen is gone: its last state stays on the terminal as an ordinary line, and
        // later log lines follow below it instead of drawing it again.
        Finish();
        return;
    }
    m_shown = m_line;
    Write(m_shown);
}

void LoadingStatusView::Finish() {
    if (m_mode == Mode::InPlace && m_drawn) {
        std::fputc('\n', m_options.out);
        std::fflush(m_options.out);
        m_drawn = false;
        // The next line starts afresh on the new row.
        m_shown.clear();
        m_lastRaw.clear();
    }
}

void LoadingStatusView::Compose() {
    m_bar = nullptr;
    m_barLabelTaken = false;
    m_barLabel.clear();
    m_texts.clear();
    m_raw.clear();
    if (engine::Player* player = engine::Player::Current()) {
        for (engine::Scene* scene : {&player->ActiveScene(), &player->KeptScene()}) {
            for (const engine::Transform* root : scene->Roots()) {
                Visit(*root, false);
            }
        }
    }
    // What the immediate-mode GUI drew in the last frame: the last line of each label.
    for (const engine::GuiLabel& label : engine::ImmediateGui::Labels()) {
        const std::size_t newline = label.text.rfind('\n');
        const std::string_view last = newline == std::string::npos
                                          ? std::string_view(label.text)
                                          : std::string_view(label.text).substr(newline + 1);
        if (!last.empty()) {
            if (!m_texts.empty()) {
                m_texts.append(kSeparator);
            }
            m_texts.append(last);
        }
    }
    if (m_bar != nullptr) {
        const int width = m_options.barWidth;
        // Rounded down, so that the bar is full only when the work is.
        const int filled = static_cast<int>(std::floor(m_bar->GetValue() * width));
        m_raw.push_back('[');
        m_raw.append(static_cast<std::size_t>(filled), '#');
        m_raw.append(static_cast<std::size_t>(width - filled), '-');
        char percent[16];
        std::snprintf(percent, sizeof percent, "] %5.1f%%", m_bar->GetValue() * 100.0);
        m_raw.append(percent);
        if (!m_barLabel.empty()) {
            m_raw.append("  ");
            m_raw.append(m_barLabel);
        }
    }
    if (!m_texts.empty()) {
        if (!m_raw.empty()) {
            m_raw.append(kSeparator);
        }
        m_raw.append(m_texts);
    }
}

void LoadingStatusView::Visit(const engine::Transform& transform, bool insideBar) {
    const engine::GameObject& object = transform.GetGameObject();
    if (!object.ActiveSelf()) {
        return; // nothing below an inactive object shows
    }
    bool barHere = false;
    const std::size_t count = object.ComponentCount();
    // Component 0 is always the transform.
    for (std::size_t i = 1; i < count && m_bar == nullptr; ++i) {
        const auto* bar = dynamic_cast<const UIProgressBar*>(&object.ComponentAt(i));
        if (bar != nullptr && bar->IsEnabled()) {
            m_bar = bar;
            barHere = true;
        }
    }
    const bool underBar = insideBar || barHere;
    for (std::size_t i = 1; i < count; ++i) {
        const auto* label = dynamic_cast<const UILabel*>(&object.ComponentAt(i));
        if (label == nullptr) {
            continue;
        }
        // The bar's label is the first label on the bar or below it, shown or not.
        if (underBar && !m_barLabelTaken) {
            m_barLabelTaken = true;
            if (label->IsEnabled() && label->GetAlpha() > 0.0f) {
                m_barLabel.append(label->GetText());
            }
            continue;
        }
        AppendText(*label);
    }
    for (const engine::Transform* child : transform.Children()) {
        Visit(*child, underBar);
    }
}

void LoadingStatusView::AppendText(const UILabel& label) {
    if (!label.IsEnabled() || label.GetAlpha() <= 0.0f || label.GetText().empty()) {
        return;
    }
    if (!m_texts.empty()) {
        m_texts.append(kSeparator);
    }
    m_texts.append(label.GetText());
}

void LoadingStatusView::Write(const std::string& line) {
    m_output.clear();
    if (m_mode == Mode::PlainLines) {
        if (line.empty()) {
            return; // nothing to see: no line for it
        }
        m_output.append(line);
        m_output.push_back('\n');
    } else {
        m_cut = line;
        // One column short, so that the cursor never wraps to the next row.
        const std::size_t columns = TerminalColumns();
        terminal_text::TruncateToWidth(m_cut, columns > 1 ? columns - 1 : 1);
        m_output.append(kClearLine);
        m_output.append(m_cut);
        m_drawn = !line.empty();
    }
    std::fwrite(m_output.data(), 1, m_output.size(), m_options.out);
    std::fflush(m_options.out);
}

void LoadingStatusView::WriteLogLine(const std::string& text, engine::LogType type) {
    if (m_drawn) {
        // The screen may have gone since the frame began (a line logged right after it is
        // hidden): then its last state stays where it is, and the log line follows below it.
        Compose();
        if (m_raw.empty()) {
            Finish();
        }
    }
    std::string line(kClearLine);
    if (type != engine::LogType::Log) {
        line.append(engine::ToString(type));
        line.append(": ");
    }
    line.append(text);
    line.push_back('\n');
    std::fwrite(line.data(), 1, line.size(), m_options.out);
    m_drawn = false;
    if (!m_shown.empty()) {
        Write(m_shown); // the status line again, below the log line
    } else {
        std::fflush(m_options.out);
    }
}

std::size_t LoadingStatusView::TerminalColumns() const {
    winsize size{};
    if (::ioctl(::fileno(m_options.out), TIOCGWINSZ, &size) == 0 && size.ws_col > 0) {
        return size.ws_col;
    }
    return kDefaultColumns;
}

} // namespace ui
