// The terminal status view: what it reads from the UI (bar, its label, visible texts), when it
// writes (changes only), quiet output when not a terminal, and the in-place line on a real
// pseudo-terminal with log lines printed above it.
#include "platform/engine/Behaviour.h"
#include "platform/engine/ImmediateGui.h"
#include "platform/engine/Log.h"
#include "platform/engine/Player.h"
#include "platform/ui/LoadingStatusView.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIProgressBar.h"
#include "tests/support/SceneBuilding.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>
#include <poll.h>
#include <string>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

using namespace engine;
using namespace ui;

namespace {

using testsupport::Child;

// A loading screen as the launcher builds it: a bar with its label and a tip under one anchor,
// and a message panel (hidden) with its text.
struct Screen {
    ObjectPtr<GameObject> root, anchor, message;
    ObjectPtr<UISlider> slider;
    ObjectPtr<UILabel> barLabel, tip, content;

    Screen() {
        root = GameObject::Create("LoadDllUI");
        auto panel = Child("Panel", root);
        anchor = Child("Anchor_B", panel);
        auto bar = Child("ProgressBar", anchor);
        slider = bar->AddComponent<UISlider>();
        barLabel = Child("Label", bar)->AddComponent<UILabel>();
        tip = Child("_@Tips", anchor)->AddComponent<UILabel>();
        message = Child("Message", panel);
        content = Child("_@Content", Child("Panel", message))->AddComponent<UILabel>();
        message->SetActive(false);
    }
};

// A temporary file to write the lines to, read back as text.
class Capture {
public:
    Capture() : m_file(std::tmpfile()) {}
    ~Capture() { std::fclose(m_file); }
    std::FILE* File() const { return m_file; }
    std::string Text() const {
        std::fflush(m_file);
        std::rewind(m_file);
        std::string text;
        char buffer[256];
        std::size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, m_file)) > 0) {
            text.append(buffer, n);
        }
        std::fseek(m_file, 0, SEEK_END);
        return text;
    }

private:
    std::FILE* m_file;
};

LoadingStatusView::Options Plain(std::FILE* out) {
    LoadingStatusView::Options options;
    options.out = out;
    options.forcePlainLines = true;
    options.barWidth = 10;
    return options;
}

struct LineCase {
    const char* name;
    std::function<void(Screen&)> change;
    std::string expected;
};

const LineCase kLineCases[] = {
    {"EmptyBar", [](Screen&) {}, "[----------]   0.0%"},
    {"BarLabelAndTip",
     [](Screen& s) {
         s.slider->SetValue(0.1f);
         s.barLabel->SetText("loading... 10.00%");
         s.tip->SetText("正在检查资源是否是最新");
     },
     "[#---------]  10.0%  loading... 10.00%  |  正在检查资源是否是最新"},
    {"AlmostFullBar", [](Screen& s) { s.slider->SetValue(0.999f); }, "[#########-]  99.9%"},
    {"FullBar", [](Screen& s) { s.slider->SetValue(1.0f); }, "[##########] 100.0%"},
    {"MessagePanelShown",
     [](Screen& s) {
         s.message->SetActive(true);
         s.content->SetText("网络出现问题");
     },
     "[----------]   0.0%  |  网络出现问题"},
    {"HiddenTextsSkipped",
     [](Screen& s) {
         s.tip->SetText("tip");
         s.tip->SetEnabled(false);
         s.content->SetText("hidden panel");
         s.barLabel->SetText("faded");
         s.barLabel->SetAlpha(0.0f);
     },
     "[----------]   0.0%"},
    {"DisabledBarIsNotDrawnAndItsLabelIsText",
     [](Screen& s) {
         s.slider->SetEnabled(false);
         s.barLabel->SetText("loading... 5.00%");
     },
     "loading... 5.00%"},
    {"FirstLabelBelowTheBarIsItsLabelEvenWhenEmpty",
     [](Screen& s) {
         auto bar = ObjectPtr<GameObject>(&s.slider->GetGameObject());
         Child("Second", bar)->AddComponent<UILabel>()->SetText("other");
     },
     "[----------]   0.0%  |  other"},
    {"ControlCharactersBecomeSpaces",
     [](Screen& s) { s.tip->SetText("line one\nline two\x1b[2J"); },
     "[----------]   0.0%  |  line one line two [2J"},
    {"ScreenGone", [](Screen& s) { Object::DestroyImmediate(s.root); }, ""},
};

void PrintTo(const LineCase& c, std::ostream* os) {
    *os << c.name;
}

class StatusLine : public testing::TestWithParam<LineCase> {};

TEST_P(StatusLine, ShowsWhatIsVisible) {
    Player player;
    Screen screen;
    Capture capture;
    LoadingStatusView view(Plain(capture.File()));
    GetParam().change(screen);
    view.Update();
    EXPECT_EQ(view.Line(), GetParam().expected);
    EXPECT_EQ(capture.Text(), GetParam().expected.empty() ? "" : GetParam().expected + "\n");
}

INSTANTIATE_TEST_SUITE_P(Cases, StatusLine, testing::ValuesIn(kLineCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(StatusLine, WritesOnlyChangesEachFrame) {
    Player player;
    Screen screen;
    Capture capture;
    {
        auto view = LoadingStatusView::Attach(player, Plain(capture.File()));
        player.Step(0.1f);
        player.Step(0.1f);
        screen.slider->SetValue(0.5f);
        player.Step(0.1f);
        player.Step(0.1f);
        screen.slider->SetValue(0.57f); // the same number of bar characters, a new percentage
        player.Step(0.1f);
        screen.slider->SetValue(1.0f); // shown by the view's last look when it ends
    }
    player.Step(0.1f); // the hook is gone with the view
    EXPECT_EQ(capture.Text(), "[----------]   0.0%\n"
                              "[#####-----]  50.0%\n"
                              "[#####-----]  57.0%\n"
                              "[##########] 100.0%\n");
}

TEST(StatusLine, QuietWhenNotATerminalUnlessForced) {
    Player player;
    Screen screen;
    Capture capture;
    LoadingStatusView::Options options = Plain(capture.File());
    options.forcePlainLines = false;
    LoadingStatusView view(options);
    EXPECT_FALSE(view.IsActive());
    view.Update();
    view.Finish();
    EXPECT_EQ(capture.Text(), "");
}

// A pseudo-terminal: the view writes to its slave end, the test reads the master end.
class PseudoTerminal {
public:
    PseudoTerminal(int columns) {
        m_master = ::posix_openpt(O_RDWR | O_NOCTTY);
        if (m_master < 0 || ::grantpt(m_master) != 0 || ::unlockpt(m_master) != 0) {
            return;
        }
        const int slave = ::open(::ptsname(m_master), O_RDWR | O_NOCTTY);
        if (slave < 0) {
            return;
        }
        termios raw{};
        ::tcgetattr(slave, &raw);
        ::cfmakeraw(&raw); // no "\n" -> "\r\n" translation: read back exactly what was written
        ::tcsetattr(slave, TCSANOW, &raw);
        winsize size{};
        size.ws_col = static_cast<unsigned short>(columns);
        size.ws_row = 24;
        ::ioctl(m_master, TIOCSWINSZ, &size);
        m_slave = ::fdopen(slave, "w");
    }
    ~PseudoTerminal() {
        if (m_slave != nullptr) {
            std::fclose(m_slave);
        }
        if (m_master >= 0) {
            ::close(m_master);
        }
    }
    bool Ok() const { return m_slave != nullptr; }
    std::FILE* Slave() const { return m_slave; }

    // Everything written so far (waits briefly for it to arrive).
    std::string Read() {
        std::string text;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        pollfd fd{m_master, POLLIN, 0};
        int wait = 100;
        while (std::chrono::steady_clock::now() < deadline && ::poll(&fd, 1, wait) > 0) {
            char buffer[512];
            const ssize_t n = ::read(m_master, buffer, sizeof buffer);
            if (n <= 0) {
                break;
            }
            text.append(buffer, static_cast<std::size_t>(n));
            wait = 20; // the rest follows at once when there is more
        }
        return text;
    }

private:
    int m_master = -1;
    std::FILE* m_slave = nullptr;
};

TEST(StatusLine, RedrawsInPlaceOnATerminalWithLogLinesAbove) {
    PseudoTerminal terminal(30);
    if (!terminal.Ok()) {
        GTEST_SKIP() << "this machine offers no pseudo-terminal";
    }
    Player player;
    Screen screen;
    screen.tip->SetText("正在检查资源是否是最新");
    {
        LoadingStatusView::Options options;
        options.out = terminal.Slave();
        options.barWidth = 4;
        LoadingStatusView view(options);
        ASSERT_TRUE(view.IsActive());
        view.Update();
        // 29 columns: "[----]   0.0%  |  " takes 18, four wide characters 8, "..." 3.
        EXPECT_EQ(terminal.Read(), "\r\x1b[K[----]   0.0%  |  正在检查...");
        view.Update();
        EXPECT_EQ(terminal.Read(), "") << "unchanged";

        Log::Warning("slow server");
        EXPECT_EQ(terminal.Read(), "\r\x1b[KWarning: slow server\n"
                                   "\r\x1b[K[----]   0.0%  |  正在检查...");
        screen.tip->SetText("");
        view.Update();
        EXPECT_EQ(terminal.Read(), "\r\x1b[K[----]   0.0%");
    }
    EXPECT_EQ(terminal.Read(), "\n") << "the line is ended when the view goes";
}

// When the screen goes, its last state stays on the terminal; log lines then follow below it.
TEST(StatusLine, LastStateStaysOnATerminalOnceTheScreenIsGone) {
    PseudoTerminal terminal(40);
    if (!terminal.Ok()) {
        GTEST_SKIP() << "this machine offers no pseudo-terminal";
    }
    Player player;
    auto screen = std::make_unique<Screen>();
    LoadingStatusView::Options options;
    options.out = terminal.Slave();
    options.barWidth = 4;
    LoadingStatusView view(options);
    screen->slider->SetValue(1.0f);
    view.Update();
    EXPECT_EQ(terminal.Read(), "\r\x1b[K[####] 100.0%");
    Object::DestroyImmediate(screen->root);
    view.Update();
    EXPECT_EQ(terminal.Read(), "\n") << "ended, not cleared";
    Log::Info("the game runs");
    view.Update();
    EXPECT_EQ(terminal.Read(), "\r\x1b[Kthe game runs\n") << "no status line drawn again";

    // Hidden and logged within one frame, before the view looks again: the same.
    auto again = std::make_unique<Screen>();
    again->slider->SetValue(1.0f);
    view.Update();
    EXPECT_EQ(terminal.Read(), "\r\x1b[K[####] 100.0%");
    Object::DestroyImmediate(again->root);
    Log::Info("start-up finished");
    Log::Info("quit");
    view.Update();
    EXPECT_EQ(terminal.Read(), "\n\r\x1b[Kstart-up finished\n\r\x1b[Kquit\n");
}

} // namespace

namespace {
// Draws a two-line label with the immediate-mode GUI every frame.
class GuiDrawer : public engine::Behaviour {
protected:
    void OnGUI() override {
        engine::ImmediateGui::Label(engine::Rect{0, 0, 100, 20}, "first\nlast line",
                                    engine::TextStyle{12});
    }
};
} // namespace

TEST(StatusLine, ShowsTheLastLineOfEachGuiLabel) {
    Player player;
    Capture capture;
    {
        auto view = LoadingStatusView::Attach(player, Plain(capture.File()));
        engine::GameObject::Create("Gui")->AddComponent<GuiDrawer>();
        player.Step(0.1f); // drawn in this frame's GUI pass
        player.Step(0.1f); // shown by the next frame's look
    }
    EXPECT_EQ(capture.Text(), "last line\n");
}
