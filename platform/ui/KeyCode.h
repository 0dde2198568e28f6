// Keys as the UI's key events name them. The values follow the usual engine numbering (printable
// keys by their lower-case ASCII code), so a key outside the named ones can still be passed as
// static_cast<KeyCode>(code).
#pragma once

namespace ui {

enum class KeyCode : int {
    None = 0,
    Backspace = 8,
    Tab = 9,
    Return = 13,
    Escape = 27,
    Space = 32,
    Alpha0 = 48,
    Alpha9 = 57,
    A = 97,
    Z = 122,
    Delete = 127,
    KeypadEnter = 271,
    UpArrow = 273,
    DownArrow = 274,
    RightArrow = 275,
    LeftArrow = 276,
};

} // namespace ui
