// The command line of floorglow-player: which start scene to load, the application values to set
// (folders, package, version, language) and how to step frames (fixed or real time, target rate,
// frame limit). ParsePlayerOptions is all main() needs; the tests call it directly.
#pragma once

#include "platform/engine/SystemLanguage.h"

#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace player {

struct PlayerOptions {
    std::string scene;                     // --scene FILE (required)
    std::optional<std::string> dataFolder; // --data DIR: the persistent data folder
    std::optional<std::string> package;    // --package PATH: zip package or assets folder
    std::optional<std::string> resources;  // --resources DIR
    std::optional<float> fixedDeltaTime;   // --fixed-dt SECONDS (> 0); default: real time
    // --fps N (>= 0; 0: uncapped); default: 1/dt with --fixed-dt, so that game time follows real
    // time, else 60.
    std::optional<double> targetFps;
    std::optional<long long> frameLimit; // --frames N (>= 1); default: until quit
    std::optional<double> timeLimit;     // --time-limit SECONDS (> 0), wall clock; default none
    std::optional<std::string> version;  // --version TEXT
    std::optional<engine::SystemLanguage> language; // --language NAME
    std::optional<std::string> serveFolder;         // --serve DIR: content served on 127.0.0.1
    std::size_t serveRate = 0; // --serve-rate BYTES: bytes per second per answer; 0: unpaced
    bool statusLines = false;  // --status-lines: print the UI status as plain lines off a terminal
    bool help = false;         // --help

    // The rate to pace frames at, or none when uncapped (the defaults above applied).
    std::optional<double> PacingFps() const;
};

// A command line that cannot be used; the message says why.
class OptionError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Options as "--name VALUE" or "--name=VALUE". Throws OptionError.
PlayerOptions ParsePlayerOptions(const std::vector<std::string>& arguments);

// The usage text printed for --help and after an option error.
const char* PlayerUsage() noexcept;

} // namespace player
