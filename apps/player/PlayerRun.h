// Runs the headless player: sets the application values from the options, loads the start
// scene and steps frames until the application asks to quit or the frame limit is reached.
// main() calls it; the tests run it in-process.
#pragma once

#include "apps/player/PlayerOptions.h"

namespace player {

// The process's exit code: the quit request's code, 0 at the frame limit. Throws what loading
// the start scene throws (engine::IOException, engine::FormatException).
int RunPlayer(const PlayerOptions& options);

// Registers the component types that the player itself carries (idempotent).
void RegisterPlayerTypes();

} // namespace player
