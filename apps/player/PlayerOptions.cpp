/*
 * Turns the command line into a PlayerOptions value, or throws OptionError with a text that names
 * the problem. One pass over the arguments splits off an inline value, picks the branch for the
 * option's name and checks the value's range there. Rules that involve several options wait until
 * the pass is over, so the order of the options does not matter to them. PacingFps later derives
 * the frame rate from what was given and what was left out.
 */
#include "apps/player/PlayerOptions.h"

#include <charconv>
#include <cmath>
#include <string_view>

namespace player {

namespace {

// Longest fixed frame step accepted (seconds); longer steps are almost certainly a typo of ms.
constexpr float kMaxFixedDeltaTime = 10.0f;
// Highest target rate accepted (frames per second).
constexpr double kMaxFps = 10000.0;
// The target rate with real frame time when none is given.
constexpr double kDefaultRealTimeFps = 60.0;

// The whole text must be the number: "12x" stops before the end and is refused, as are "+5", " 5"
// and a value too large for T. For floating types from_chars also accepts "inf" and "nan", so
// callers have to check for a finite value.
template <class T> T ParseNumber(const std::string& option, const std::string& text) {
    T value{};
    const char* end = text.data() + text.size();
    const auto [ptr, error] = std::from_chars(text.data(), end, value);
    if (error != std::errc() || ptr != end || text.empty()) {
        throw OptionError(option + " needs a number, not \"" + text + "\"");
    }
    return value;
}

engine::SystemLanguage ParseLanguage(const std::string& text) {
    // Engine names are tried before locales. The loop relies on the languages being numbered from
    // 0 without gaps and on Unknown coming after them; one placed behind Unknown would not be
    // found by its name.
    for (int i = 0; i < static_cast<int>(engine::SystemLanguage::Unknown); ++i) {
        const auto language = static_cast<engine::SystemLanguage>(i);
        if (engine::ToString(language) == text) {
            return language;
        }
    }
    const engine::SystemLanguage fromLocale = engine::LanguageFromLocale(text);
    if (fromLocale == engine::SystemLanguage::Unknown) {
        throw OptionError("--language: unknown language \"" + text +
                          "\" (use an engine name such as English or ChineseSimplified, or a "
                          "locale such as zh_CN)");
    }
    return fromLocale;
}

} // namespace

std::optional<double> PlayerOptions::PacingFps() const {
    if (targetFps) {
        // An explicit 0 means uncapped and becomes an empty result, which differs from no --fps at
        // all. FrameClock divides by its rate, so a 0 must not reach it.
        return *targetFps == 0.0 ? std::nullopt : targetFps;
    }
    // A fixed step of 0.02 s is paced at 50 frames per second; an explicit --fps has already won
    // above.
    if (fixedDeltaTime) {
        // Every time-out counted in frame time (downloads' stall aborts, waits) then lasts as long
        // in real time as it says, as a network peer expects.
        return 1.0 / static_cast<double>(*fixedDeltaTime);
    }
    return kDefaultRealTimeFps;
}

PlayerOptions ParsePlayerOptions(const std::vector<std::string>& arguments) {
    PlayerOptions options;
    bool untilQuit = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        std::string name = arguments[i];
        std::optional<std::string> inlineValue;
        if (const std::size_t equals = name.find('=');
            name.starts_with("--") && equals != name.npos) {
            // Splits at the first "=", so "--scene=a=b.json" gives the value "a=b.json". The value
            // is copied out before the name is cut short.
            inlineValue = name.substr(equals + 1);
            name.resize(equals);
        }
        // Advances the loop's index when it takes the next argument, so a branch may call it only
        // once. The next argument is taken whatever it looks like: "--scene --help" names a scene
        // called "--help".
        const auto value = [&]() -> std::string {
            if (inlineValue) {
                return *inlineValue;
            }
            if (i + 1 >= arguments.size()) {
                throw OptionError(name + " needs a value");
            }
            return arguments[++i];
        };
        // Refuses "--until-quit=no", which would otherwise switch the flag on.
        const auto flag = [&] {
            if (inlineValue) {
                throw OptionError(name + " takes no value");
            }
        };

        if (name == "--help" || name == "-h") {
            flag();
            options.help = true;
        } else if (name == "--scene") {
            options.scene = value();
        } else if (name == "--data") {
            options.dataFolder = value();
        } else if (name == "--package") {
            options.package = value();
        } else if (name == "--resources") {
            options.resources = value();
        } else if (name == "--fixed-dt") {
            const float seconds = ParseNumber<float>(name, value());
            // The finite check is needed for NaN, which compares false with both bounds and would
            // pass them.
            if (!std::isfinite(seconds) || seconds <= 0.0f || seconds > kMaxFixedDeltaTime) {
                throw OptionError("--fixed-dt must be above 0 and at most 10 seconds");
            }
            options.fixedDeltaTime = seconds;
        } else if (name == "--fps") {
            const double fps = ParseNumber<double>(name, value());
            if (!std::isfinite(fps) || fps < 0.0 || fps > kMaxFps) {
                throw OptionError("--fps must be 0 (uncapped) or above, and at most 10000");
            }
            options.targetFps = fps;
        } else if (name == "--frames") {
            const long long frames = ParseNumber<long long>(name, value());
            if (frames < 1) {
                throw OptionError("--frames must be 1 or more");
            }
            options.frameLimit = frames;
        } else if (name == "--time-limit") {
            const double seconds = ParseNumber<double>(name, value());
            // There is no upper bound here, so the finite check is also what refuses "inf".
            if (!std::isfinite(seconds) || seconds <= 0.0) {
                throw OptionError("--time-limit must be above 0 seconds");
            }
            options.timeLimit = seconds;
        } else if (name == "--until-quit") {
            flag();
            untilQuit = true;
        } else if (name == "--version") {
            options.version = value();
        } else if (name == "--language") {
            options.language = ParseLanguage(value());
        } else if (name == "--serve") {
            options.serveFolder = value();
        } else if (name == "--serve-rate") {
            const long long rate = ParseNumber<long long>(name, value());
            if (rate < 1) {
                throw OptionError("--serve-rate must be 1 or more bytes per second");
            }
            // The check above comes first because a negative rate would turn into a huge unsigned
            // one.
            options.serveRate = static_cast<std::size_t>(rate);
        } else if (name == "--status-lines") {
            flag();
            options.statusLines = true;
        } else {
            throw OptionError("unknown option \"" + name + "\"");
        }
    }
    // Help lifts the need for --scene, but only after the whole line was parsed: "--help --bogus"
    // still throws.
    if (options.help) {
        return options;
    }
    if (options.scene.empty()) {
        throw OptionError("--scene FILE is required");
    }
    // --until-quit is the default behaviour, so it is not stored in the options; it only serves to
    // reject a limit given beside it.
    if (untilQuit && options.frameLimit) {
        throw OptionError("--until-quit and --frames exclude each other");
    }
    if (untilQuit && options.timeLimit) {
        throw OptionError("--until-quit and --time-limit exclude each other");
    }
    return options;
}

// Nothing ties this text to the parser: a new option needs a line here as well as a branch above,
// and the 60 repeats kDefaultRealTimeFps by hand.
const char* PlayerUsage() noexcept {
    return "usage: floorglow-player --scene FILE [options]\n"
           "Loads the start scene and runs the frame loop headless.\n"
           "  --scene FILE        start scene (JSON scene file)\n"
           "  --data DIR          persistent data folder (created when missing)\n"
           "  --package PATH      application package: a zip laid out like an .apk, or a folder\n"
           "                      used as the streaming assets folder\n"
           "  --resources DIR     resources folder (Resources.Load)\n"
           "  --fixed-dt SECONDS  fixed frame time (default: real time); frames are paced at\n"
           "                      1/SECONDS unless --fps says otherwise\n"
           "  --fps N             target frame rate (default: 1/SECONDS with --fixed-dt, else "
           "60);\n"
           "                      0 runs uncapped: with --fixed-dt game time then runs far faster\n"
           "                      than real time, so every time-out counted in frames (download\n"
           "                      stalls, waits for a server) fires before a network can answer;\n"
           "                      for offline scenes only\n"
           "  --frames N          stop after N frames (exit code 124 unless the game quit)\n"
           "  --time-limit SECONDS  stop after SECONDS of real time (exit code 124 likewise)\n"
           "  --until-quit        run until the application asks to quit (the default)\n"
           "  --version TEXT      application version text\n"
           "  --language NAME     system language (English, ChineseSimplified, zh_CN, ...)\n"
           "  --serve DIR         serve DIR over HTTP on 127.0.0.1 (a free port) and point every\n"
           "                      channel row's info and resource servers at it\n"
           "  --serve-rate BYTES  pace what --serve sends to BYTES per second per answer\n"
           "  --status-lines      print the screen's status as plain lines when stderr is not a\n"
           "                      terminal (on a terminal it is always drawn in place)\n"
           "The exit code is the one given to the quit request; 124 when a limit stopped the run\n"
           "before the game asked to quit (the reason goes to stderr).\n";
}

} // namespace player
