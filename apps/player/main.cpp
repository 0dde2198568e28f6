// floorglow-player: the headless player. See PlayerOptions.h for the command line.
#include "apps/player/PlayerOptions.h"
#include "apps/player/PlayerRun.h"

#include <cstdio>
#include <exception>
#include <string>
#include <vector>

// Exit codes: 2 for an unusable command line, 1 for an exception out of the run, 0 after --help,
// otherwise whatever RunPlayer returns. A game may itself quit with 1 or 2, so stderr tells the
// cases apart.
int main(int argc, char** argv) {
    player::PlayerOptions options;
    try {
        options = player::ParsePlayerOptions(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const player::OptionError& e) {
        std::fprintf(stderr, "floorglow-player: %s\n%s", e.what(), player::PlayerUsage());
        return 2;
    }
    if (options.help) {
        std::fputs(player::PlayerUsage(), stdout);
        return 0;
    }
    try {
        return player::RunPlayer(options);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "floorglow-player: %s\n", e.what());
        return 1;
    }
}
