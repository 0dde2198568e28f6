// The coloured log of the utility library, called by game logic for development messages. Every
// function is silent in this system: the calls stay in the game logic's code and show nothing.
#pragma once

#include <string_view>

namespace KelvaraUISystem {

class ColorLog {
public:
    ColorLog() = delete;

    static void LogRed(std::string_view msg) { LogColor(msg, "red"); }
    static void LogGreen(std::string_view msg) { LogColor(msg, "green"); }
    static void LogBlue(std::string_view msg) { LogColor(msg, "blue"); }
    static void LogYellow(std::string_view msg) { LogColor(msg, "yellow"); }
    static void LogWhite(std::string_view msg) { LogColor(msg, "white"); }
    /// Silent.
    static void LogWarning(std::string_view msg);

private:
    /// Silent: the message and its colour name go nowhere.
    static void LogColor(std::string_view msg, std::string_view color);
};

} // namespace KelvaraUISystem
