// Lets the game logic ask the player for a picture file on Windows, through the open dialog of
// "Comdlg32.dll", titled and filtered in the device's language; the chosen path goes to a
// callback. A cancelled dialog does nothing; a missing dialog library is logged.
#pragma once

#include "platform/engine/Behaviour.h"

#include <functional>
#include <string>

class OpenFileManager : public engine::Behaviour {
public:
    // Several chosen files hand on the first of them (folder + "\" + name). act may be empty.
    static void OpenFile(std::function<void(const std::string& path)> act);
};
