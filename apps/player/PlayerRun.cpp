/*
 * Turns parsed options into a running engine and a process exit code. RunPlayer builds a
 * PlayerSession, whose constructor sets the static application values, registers component types,
 * starts the optional content server, creates the engine player and requests the scene last. The
 * loop then checks the limits, steps one frame, looks for a quit request and waits for the next
 * frame. The application values belong to the process, not to the session, so they outlast it.
 */
#include "apps/player/PlayerRun.h"

#include "apps/player/ContentServer.h"
#include "apps/player/FrameClock.h"
#include "apps/player/HelloSample.h"
#include "platform/engine/Application.h"
#include "platform/engine/Editor.h"
#include "platform/engine/Log.h"
#include "platform/engine/Player.h"
#include "platform/engine/assets/Resources.h"
#include "platform/engine/serial/SceneFile.h"
#include "platform/engine/serial/TypeRegistry.h"
#include "platform/io/File.h"
#include "platform/io/StreamingAssets.h"
#include "platform/net/PlayerPump.h"
#include "platform/ui/LoadingStatusView.h"
#include "platform/ui/UITypes.h"

#include <chrono>
#include <cstdio>
#include <filesystem>

namespace player {

namespace {

// Folds "." and ".." by text alone, so the path need not exist: with /work as current directory,
// "data/../pkg" gives "/work/pkg". If the absolute path cannot be formed, the input comes back
// unchanged instead of an exception.
std::string Absolute(const std::string& path) {
    std::error_code ec;
    const std::filesystem::path absolute = std::filesystem::absolute(path, ec);
    return ec ? path : absolute.lexically_normal().string();
}

// An option that was not given leaves its application value as it stands, including one set by an
// earlier run in the same process.
void ApplyApplicationValues(const PlayerOptions& options) {
    using engine::Application;
    if (options.version) {
        Application::SetVersion(*options.version);
    }
    if (options.language) {
        Application::SetSystemLanguage(*options.language);
    }
    if (options.dataFolder) {
        const std::string folder = Absolute(*options.dataFolder);
        io::Directory::Create(folder);
        Application::SetPersistentDataPath(folder);
    }
    if (options.package) {
        // Resolving what is inside is the streaming assets' job; here only the values are set.
        const std::string path = Absolute(*options.package);
        // Only an existing directory counts as a folder; any other path, even a missing one, is
        // treated as a zip package.
        const io::StreamingAssets assets = io::Directory::Exists(path)
                                               ? io::StreamingAssets::FromFolder(path)
                                               : io::StreamingAssets::FromPackage(path);
        Application::SetPackagePath(assets.PackagePath());
        Application::SetStreamingAssetsPath(assets.Folder());
    }
    if (options.resources) {
        engine::Resources::SetFolder(Absolute(*options.resources));
    }
    // A quit request left over from an earlier in-process run would otherwise end RunPlayer after
    // its first step.
    Application::CancelQuit();
}

} // namespace

void RegisterPlayerTypes() {
    if (engine::TypeRegistry::Find(HelloSample::kTypeName) == nullptr) {
        engine::TypeRegistry::RegisterComponent<HelloSample>(HelloSample::kTypeName, {},
                                                             {HelloSample::kFormerTypeName});
    }
    ui::RegisterTypes();
}

PlayerSession::PlayerSession(const PlayerOptions& options) {
    ApplyApplicationValues(options);
    RegisterPlayerTypes();

    if (options.serveFolder) {
        m_server =
            std::make_unique<ContentServer>(Absolute(*options.serveFolder), options.serveRate);
        m_server->Start();
    }
    m_player = std::make_unique<engine::Player>();
    engine::Editor::SetPlaying(true);
    net::AttachToPlayer(*m_player);
    if (m_server) {
        const std::size_t rows = PointChannelRowsAt(m_server->Url());
        // Dereferencing serveFolder is sound here because m_server is set only when that option
        // has a value.
        engine::Log::Info("floorglow-player: serving " + *options.serveFolder + " at " +
                          m_server->Url() + " (" + std::to_string(rows) + " channel rows)");
    }
    ui::LoadingStatusView::Options viewOptions;
    viewOptions.forcePlainLines = options.statusLines;
    m_view = ui::LoadingStatusView::Attach(*m_player, viewOptions);
    engine::Log::Info("floorglow-player: loading the start scene " + options.scene);
    engine::SceneFile::Load(options.scene);
}

PlayerSession::~PlayerSession() = default;

int RunPlayer(const PlayerOptions& options) {
    PlayerSession session(options);
    engine::Player& player = session.Engine();

    FrameClock clock(options.fixedDeltaTime, options.PacingFps());
    // Taken after the session is built, so set-up does not count towards the time limit.
    const auto started = std::chrono::steady_clock::now();
    for (long long frame = 0;; ++frame) {
        // Tested before the step: with --frames 3, frames 0, 1 and 2 run, and a quit requested in
        // the last of them still wins over the limit.
        if (options.frameLimit && frame >= *options.frameLimit) {
            engine::Log::Error("floorglow-player: stopped at the frame limit of " +
                               std::to_string(frame) + " frames before the game asked to quit");
            return kLimitExitCode;
        }
        // Checked only between frames, so one long step or wait can overrun the limit.
        if (options.timeLimit &&
            std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count() >=
                *options.timeLimit) {
            char seconds[32];
            // %g keeps the text short: 2.5 prints as "2.5", where std::to_string would give
            // "2.500000".
            std::snprintf(seconds, sizeof seconds, "%g", *options.timeLimit);
            engine::Log::Error(std::string("floorglow-player: stopped at the time limit of ") +
                               seconds + " s after " + std::to_string(frame) +
                               " frames, before the game asked to quit");
            return kLimitExitCode;
        }
        player.Step(clock.BeginFrame());
        // Checked before the wait, so quitting costs no extra frame period.
        if (engine::Application::IsQuitRequested()) {
            const int code = engine::Application::QuitExitCode();
            engine::Log::Info("floorglow-player: quit requested with exit code " +
                              std::to_string(code) + " after " + std::to_string(frame + 1) +
                              " frames");
            return code;
        }
        clock.WaitForNextFrame();
    }
}

} // namespace player
