// Runs the headless player: sets the application values from the options, loads the start
// scene and steps frames until the application asks to quit or a frame or time limit is reached.
// main() calls it; the tests run it in-process.
#pragma once

#include "apps/player/ContentServer.h"
#include "apps/player/PlayerOptions.h"
#include "platform/engine/Player.h"
#include "platform/ui/LoadingStatusView.h"

#include <memory>

namespace player {

// One start of the player, before its frame loop: the application values set, the player's
// types registered, the content server running (--serve) with the channel rows pointed at it,
// the engine player made with the HTTP pump and the UI status view, and the start scene
// requested (it loads in the first frame). RunPlayer steps it; end-to-end tests step it frame by
// frame in-process. Throws what loading the start scene or starting the server throws.
class PlayerSession {
public:
    explicit PlayerSession(const PlayerOptions& options);
    ~PlayerSession();
    PlayerSession(const PlayerSession&) = delete;
    PlayerSession& operator=(const PlayerSession&) = delete;

    engine::Player& Engine() noexcept { return *m_player; }
    // The content server of --serve, or null.
    const ContentServer* Server() const noexcept { return m_server.get(); }

private:
    // In this order, so that the server outlives the player and the view ends first.
    std::unique_ptr<ContentServer> m_server;
    std::unique_ptr<engine::Player> m_player;
    std::unique_ptr<ui::LoadingStatusView> m_view;
};

// The exit code of a run that a frame or time limit stopped before the game asked to quit: a
// start-up that stalls (maintenance, an unusable reply, a retry panel waiting) must not pass for
// a good run. The value `timeout` uses.
inline constexpr int kLimitExitCode = 124;

// The process's exit code: the quit request's code, or kLimitExitCode when a limit stopped the
// run first (the reason is logged as an error, which reaches stderr). Throws what loading the
// start scene throws (engine::IOException, engine::FormatException).
int RunPlayer(const PlayerOptions& options);

// Registers the component types that the player itself carries (idempotent).
void RegisterPlayerTypes();

} // namespace player
