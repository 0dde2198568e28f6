// Text made safe and measured for a terminal line: control characters (line ends, escape
// sequences from downloaded texts) become spaces, and a line is cut to the columns it may use,
// counting East Asian wide characters as two. Used by the terminal status view.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace ui::terminal_text {

// Appends `text` to `out` with every control character (C0, DEL, C1) and every invalid UTF-8
// byte replaced by one space.
void AppendSanitized(std::string& out, std::string_view text);

// Columns that valid, sanitized UTF-8 `text` takes on a terminal.
std::size_t DisplayWidth(std::string_view text);

// Cuts `text` (valid, sanitized UTF-8) so that it takes at most `columns` columns, ending it
// with "..." when something was cut (and columns allow it).
void TruncateToWidth(std::string& text, std::size_t columns);

} // namespace ui::terminal_text
